// Run-time class information: a name, a base and a factory, so that a
// document template can make documents, frames and views of classes it knows
// only by description, and a host can find a module's classes by name.
#pragma once

#include <exception>
#include <new>

namespace platform {

class Object;

struct RuntimeClass {
    const char* class_name;
    const RuntimeClass* base;  // null for Object
    Object* (*create)();       // null for classes that cannot be made this way

    bool is_derived_from(const RuntimeClass* other) const {
        for (const RuntimeClass* c = this; c != nullptr; c = c->base)
            if (c == other) return true;
        return false;
    }
};

// The root of every class the framework creates or routes commands to.
class Object {
  public:
    virtual ~Object() = default;
    static const RuntimeClass class_info;
    virtual const RuntimeClass* runtime_class() const { return &class_info; }
    bool is_kind_of(const RuntimeClass* cls) const { return runtime_class()->is_derived_from(cls); }
};

// Factory for RuntimeClass::create: a new T, or null when it could not be
// made (out of memory, or its constructor failed with a standard exception,
// bad_alloc among them). Anything else a constructor throws is a fault of
// that class, not a failure to report: it ends the program here, as any
// exception leaving a noexcept function does.
template <class T>
Object* create_object() noexcept {
    try {
        return new (std::nothrow) T;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Declares the run-time class of a class (put in its public section) and
// defines it (put in one .cpp).
#define PLATFORM_DECLARE_RUNTIME_CLASS()              \
    static const ::platform::RuntimeClass class_info; \
    const ::platform::RuntimeClass* runtime_class() const override { return &class_info; }

#define PLATFORM_IMPLEMENT_RUNTIME_CLASS(cls, base_cls)                \
    const ::platform::RuntimeClass cls::class_info {                   \
#cls, &base_cls::class_info, &::platform::create_object < cls> \
    }

#define PLATFORM_IMPLEMENT_ABSTRACT_CLASS(cls, base_cls) \
    const ::platform::RuntimeClass cls::class_info { #cls, &base_cls::class_info, nullptr }

}  // namespace platform
