#include "platform/application.h"

#include <cstdio>
#include <new>

#include "platform/deferred_delete.h"
#include "platform/doc_template.h"

namespace platform {

PLATFORM_IMPLEMENT_ABSTRACT_CLASS(Application, CommandTarget);

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}
}  // namespace

Application* current_application() { return current(); }

Application::Application() {
    if (current() == nullptr) current() = this;
}

Application::~Application() {
    // Closing the windows allocates (lists, texts). A destructor that throws
    // ends the process, also while an exception is already on its way out:
    // with memory gone, the windows are left to the process's end instead.
    try {
        close_all_documents();
    } catch (const std::bad_alloc&) {
        std::fputs("out of memory while closing the windows\n", stderr);
    }
    templates_.clear();
    try {
        collect_destroyed_objects();
    } catch (const std::bad_alloc&) {
        std::fputs("out of memory while closing the windows\n", stderr);
    }
    if (current() == this) current() = nullptr;
}

DocTemplate* Application::add_doc_template(std::unique_ptr<DocTemplate> doc_template) {
    if (!doc_template) return nullptr;
    templates_.push_back(std::move(doc_template));
    return templates_.back().get();
}

void Application::close_all_documents() {
    for (auto& t : templates_) t->close_all_documents();
    collect_destroyed_objects();
}

}  // namespace platform
