// A multiple-document template: the classes of a document, its child frame
// and its view, and the resource number of the frame's menu and
// accelerators. Each opening makes a new document in a new child frame.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/command_target.h"
#include "platform/menu.h"

namespace platform {

class Document;
class MdiChildFrame;

class DocTemplate : public CommandTarget {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    // Loads menu and accelerators `resource_id` from the resource registry
    // (either may be missing: the frame then has none).
    DocTemplate(int resource_id, const RuntimeClass* document_class,
                const RuntimeClass* frame_class, const RuntimeClass* view_class);
    ~DocTemplate() override;

    int resource_id() const { return resource_id_; }
    const RuntimeClass* document_class() const { return document_class_; }
    const RuntimeClass* frame_class() const { return frame_class_; }
    const RuntimeClass* view_class() const { return view_class_; }
    Menu* menu() { return menu_ ? &*menu_ : nullptr; }
    const AcceleratorTable* accelerators() const {
        return accelerators_ ? &*accelerators_ : nullptr;
    }

    // A new document in a new child frame of the application's main frame,
    // shown and active. Null when any step failed (nothing is left behind).
    Document* open_new_document(bool visible = true);
    const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
    // Forgets the document; it is deleted at the next collect_destroyed_objects().
    void remove_document(Document* document);
    // Destroys the frames of every document (which closes them).
    void close_all_documents();

  private:
    int resource_id_;
    const RuntimeClass* document_class_;
    const RuntimeClass* frame_class_;
    const RuntimeClass* view_class_;
    std::optional<Menu> menu_;
    std::optional<AcceleratorTable> accelerators_;
    std::vector<std::unique_ptr<Document>> documents_;
};

}  // namespace platform
