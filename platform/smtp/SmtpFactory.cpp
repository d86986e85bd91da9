/*
 * Supplies the default SmtpFactory, one static object built on first use, whose create() gives
 * each caller its own CurlSmtpComponent.
 */
#include "platform/smtp/SmtpFactory.h"

#include "platform/smtp/CurlSmtpComponent.h"

namespace platform {

namespace {

class CurlSmtpFactory : public SmtpFactory {
public:
    std::unique_ptr<SmtpComponent> create() override {
        return std::make_unique<CurlSmtpComponent>();
    }
};

} // namespace

template <>
SmtpFactory& defaultService<SmtpFactory>() {
    static CurlSmtpFactory factory;
    return factory;
}

} // namespace platform
