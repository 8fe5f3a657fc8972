#include "platform/doc_template.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/deferred_delete.h"
#include "platform/document.h"
#include "platform/mdi.h"
#include "platform/resource_registry.h"
#include "platform/view.h"

namespace platform {

PLATFORM_IMPLEMENT_ABSTRACT_CLASS(DocTemplate, CommandTarget);

DocTemplate::DocTemplate(int resource_id, const RuntimeClass* document_class,
                         const RuntimeClass* frame_class, const RuntimeClass* view_class)
    : resource_id_(resource_id),
      document_class_(document_class),
      frame_class_(frame_class),
      view_class_(view_class) {
    if (const MenuResource* menu = find_menu_resource(resource_id))
        menu_ = Menu::from_resource(*menu);
    if (const AcceleratorResource* accels = find_accelerator_resource(resource_id))
        accelerators_ = AcceleratorTable::from_resource(*accels);
}

DocTemplate::~DocTemplate() {
    close_all_documents();
    collect_destroyed_objects();
}

namespace {
template <class T>
T* make_object(const RuntimeClass* cls, const RuntimeClass* required) {
    if (cls == nullptr || cls->create == nullptr || !cls->is_derived_from(required)) return nullptr;
    return static_cast<T*>(cls->create());
}
}  // namespace

Document* DocTemplate::open_new_document(bool visible) {
    Application* app = current_application();
    MdiMainFrame* main = app != nullptr ? app->main_frame() : nullptr;
    if (main == nullptr || !main->is_created()) return nullptr;

    Document* document = make_object<Document>(document_class_, &Document::class_info);
    if (document == nullptr) return nullptr;
    documents_.emplace_back(document);
    document->set_doc_template(this);

    auto* frame = make_object<MdiChildFrame>(frame_class_, &MdiChildFrame::class_info);
    if (frame == nullptr) {
        remove_document(document);
        return nullptr;
    }
    main->mdi_client().adopt(std::unique_ptr<Window>(frame));
    frame->set_doc_template(this);
    CreateContext context{view_class_, document, this, nullptr};
    // A failed step may already have closed the document (its last view gone).
    const auto alive = [&] {
        return std::any_of(documents_.begin(), documents_.end(),
                           [&](const std::unique_ptr<Document>& d) { return d.get() == document; });
    };
    if (!frame->load_child_frame(resource_id_, *main, &context)) {
        if (alive()) remove_document(document);
        return nullptr;
    }
    if (!document->OnNewDocument()) {
        frame->destroy_window();
        if (alive()) remove_document(document);
        return nullptr;
    }
    frame->initial_update_frame(document, visible);
    return alive() ? document : nullptr;
}

void DocTemplate::remove_document(Document* document) {
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const std::unique_ptr<Document>& d) { return d.get() == document; });
    if (it == documents_.end()) return;
    document->set_doc_template(nullptr);
    defer_delete(std::move(*it));
    documents_.erase(it);
}

void DocTemplate::close_all_documents() {
    // Destroying a document's last frame removes the document from the list.
    while (!documents_.empty()) {
        Document* document = documents_.back().get();
        std::vector<WindowId> frames;
        for (View* view : document->views())
            if (FrameWindow* frame = view->parent_frame()) frames.push_back(frame->id());
        for (WindowId id : frames)
            if (Window* frame = find_window(id)) frame->destroy_window();
        remove_document(document);  // no effect when its last view closed it already
    }
}

}  // namespace platform
