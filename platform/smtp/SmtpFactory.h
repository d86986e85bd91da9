#pragma once
// Where a sending run gets its SMTP component: the real one by default; tests install a
// factory of doubles with ScopedService<SmtpFactory>.

#include "platform/Service.h"
#include "platform/smtp/SmtpComponent.h"

#include <memory>

namespace platform {

class SmtpFactory {
public:
    virtual ~SmtpFactory() = default;
    // A new component, owned by the caller (one per sending run).
    virtual std::unique_ptr<SmtpComponent> create() = 0;
};

inline std::unique_ptr<SmtpComponent> newSmtpComponent() {
    return service<SmtpFactory>().create();
}

} // namespace platform
