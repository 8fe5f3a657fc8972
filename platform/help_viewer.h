// The help viewer: shows a topic of a compiled help file.
#pragma once

#include <string>

namespace platform {

class Window;

struct HelpRequest {
    std::string file;   // full path of the help file
    std::string topic;  // topic inside it, e.g. a page name
    const Window* caller = nullptr;
};

// Asks the backend's viewer to show the topic; false when no viewer could be
// started. A missing file is the viewer's to report.
bool show_help(const std::string& file, const std::string& topic, const Window* caller);

}  // namespace platform
