/*
 * Writes the open model out by sending the animation view one message that points to a request
 * with the kind and path. The request lives on the stack, so it serves only while send_message
 * runs; the view's reason for a failure comes back in it.
 */
#include "host/render/actions_files.h"

#include "interface/host_application.h"

namespace kinor_hosts::render {

namespace {

std::optional<std::string> export_model(RenderHost& host, const Action& a,
                                        kinor::ModelExportKind kind, const char* usage) {
    if (a.rest.empty()) return std::string("usage: ") + usage;
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    kinor::ModelExport request;
    request.kind = kind;
    request.path = a.rest;  // paths are taken as they stand
    // Only an answer of 1 counts as written; the general text steps in when the view gave no
    // reason.
    if (view->send_message(kinor::view_export_message, 0,
                           reinterpret_cast<std::intptr_t>(&request)) != 1)
        return request.message.empty() ? "cannot write " + a.rest : request.message;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> do_export_uff(RenderHost& host, const Action& a) {
    return export_model(host, a, kinor::ModelExportKind::universal_file, "export-uff FILE.uff");
}

std::optional<std::string> do_convert(RenderHost& host, const Action& a) {
    return export_model(host, a, kinor::ModelExportKind::native_files, "convert DIR");
}

}  // namespace kinor_hosts::render
