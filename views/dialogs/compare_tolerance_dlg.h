// The position tolerance of a comparison (template 17110): the largest
// distance of two nodes matched by position, typed as a number of the
// files' units (0 takes the default), with the tolerance the last match by
// position used beside it. OK keeps a typed text that is no distance of 0
// or more from ending the dialog, and says so.
#pragma once

#include <optional>
#include <string>

#include "platform/dialog.h"

namespace kinor {

class CCompareToleranceDlg : public platform::Dialog {
  public:
    explicit CCompareToleranceDlg(platform::Window* owner = nullptr);

    double tolerance = 0.0;        // shown when the dialog opens; what OK accepted
    std::optional<double> in_use;  // the last match by position's tolerance
    bool english_ui = true;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

// The distance `text` gives (blanks around it allowed): a finite number of 0
// or more; nullopt otherwise.
std::optional<double> parse_tolerance(const std::string& text);

// A distance as the dialog shows it: "%.6g".
std::string tolerance_text(double value);

}  // namespace kinor
