#include "platform/document.h"

#include <algorithm>

#include "platform/doc_template.h"
#include "platform/view.h"

namespace platform {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(Document, CommandTarget);

bool Document::OnNewDocument() {
    modified_ = false;
    return true;
}

void Document::add_view(View* view) {
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    views_.push_back(view);
    view->set_document(this);
}

void Document::remove_view(View* view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    views_.erase(it);
    view->set_document(nullptr);
    if (views_.empty() && template_ != nullptr) template_->remove_document(this);
}

void Document::update_all_views(View* sender) {
    for (View* view : views_)
        if (view != sender) view->OnUpdate(sender);
}

}  // namespace platform
