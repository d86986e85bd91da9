// The program's POP3 sessions are the libcurl ones.
#include "platform/pop3/CurlPop3Session.h"
#include "platform/pop3/Pop3Session.h"

namespace platform {

namespace {
class CurlPop3SessionFactory : public pop3::Pop3SessionFactory {
public:
    std::unique_ptr<pop3::Pop3Session> create() override {
        return std::make_unique<pop3::CurlPop3Session>();
    }
};
} // namespace

template <>
pop3::Pop3SessionFactory& defaultService<pop3::Pop3SessionFactory>() {
    static CurlPop3SessionFactory factory;
    return factory;
}

} // namespace platform
