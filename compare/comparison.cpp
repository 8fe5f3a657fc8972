/*
 * Compares two mode sets and turns the outcome into CSV and JSON text. The comparison first tests
 * whether the sets can be compared at all, then matches nodes, and from the match derives shape
 * products, the MAC matrix, the mode pairing and the CoMAC, each step feeding the next. A failed
 * test ends it early with a refusal text, while lesser findings are gathered as notes beside the
 * result. The writers only read a finished comparison and must be given the same two sets, in the
 * same order, because it holds indices into them. Modes are counted from 0 inside and from 1 in
 * the text.
 */
#include "compare/comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "report/json_writer.h"
#include "resources/text_compare.h"

namespace kinor::compare {

namespace {

// A match by no method shares the text for positions, so a refusal always has a method to name.
const BilingualText& method_text(MatchMethod method) {
    switch (method) {
        case MatchMethod::labels:
            return text::compare_by_labels;
        case MatchMethod::order:
            return text::compare_by_order;
        case MatchMethod::position:
        case MatchMethod::none:
            break;
    }
    return text::compare_by_position;
}

// A number for the CSV files: ten significant digits (more than any
// measurement holds, few enough that 0.5 reads 0.5), empty when not finite.
std::string number(double v) {
    // An empty text still leaves its cell between the commas, so the columns stay aligned. The
    // buffer has room for the longest result: sign, ten digits, point and a three-digit exponent.
    if (!std::isfinite(v)) return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// Turns indices into mode numbers: {0, 2} gives "1, 3".
std::string join_modes(const std::vector<int>& modes) {
    std::string out;
    for (const int m : modes) {
        if (!out.empty()) out += ", ";
        out += std::to_string(m + 1);
    }
    return out;
}

// The diagonal of the box around a set's nodes; 0 for nodes at one point.
double node_diagonal(const ModeSet& set) {
    // An empty x list means no nodes, and an empty y or z list adds no extent. A box of 3 by 4 by
    // 0 gives 5. A diagonal that is not finite also becomes 0, which the sizes note takes as
    // having no size to compare.
    if (set.x.empty()) return 0.0;
    double squares = 0.0;
    for (const std::vector<double>* axis : {&set.x, &set.y, &set.z}) {
        if (axis->empty()) continue;
        const auto [low, high] = std::minmax_element(axis->begin(), axis->end());
        squares += (*high - *low) * (*high - *low);
    }
    const double d = std::sqrt(squares);
    return std::isfinite(d) ? d : 0.0;
}

// Sets whose units are not both declared (native files declare none) and
// whose node sets differ in size by this factor or more are told to check
// their units: a test set is a part of its model, rarely this much smaller.
constexpr double size_factor_told = 20.0;

// The note on sizes so far apart that the files may use different units;
// empty when the units are declared or the sizes are near enough.
std::string sizes_note(const ModeSet& a, const ModeSet& b, bool english_ui) {
    // With both units declared there is nothing to guess: sets whose units differ have been
    // refused before this is called.
    if (!a.units.empty() && !b.units.empty()) return {};
    const double da = node_diagonal(a), db = node_diagonal(b);
    // Both diagonals must be positive, as the smaller one is the divisor below. The larger always
    // goes on top, so the factor is at least 1: diagonals of 2 and 50 give 25, which is told,
    // while 2 and 30 give 15, which is not.
    if (!(da > 0.0) || !(db > 0.0)) return {};
    const bool b_larger = db >= da;
    const double factor = b_larger ? db / da : da / db;
    if (!(factor >= size_factor_told) || !std::isfinite(factor)) return {};
    char times[32];
    // Three digits: "25.4", "1000", "1e+09".
    std::snprintf(times, sizeof times, factor >= 100.0 && factor < 1e9 ? "%.0f" : "%.3g", factor);
    const ModeSet& larger = b_larger ? b : a;
    const ModeSet& smaller = b_larger ? a : b;
    // The two languages take their values in a different order, so a change to the order of the
    // placeholders in either text has to be matched here.
    return english_ui ? fill_text(text::compare_sizes_differ, true,
                                  {set_name(larger), times, set_name(smaller)})
                      : fill_text(text::compare_sizes_differ, false,
                                  {set_name(larger), set_name(smaller), times});
}

}  // namespace

std::string set_name(const ModeSet& set) {
    // Without a slash the whole path is the name; "runs/a.mdp" gives "a.mdp".
    const std::size_t slash = set.path.find_last_of('/');
    return slash == std::string::npos ? set.path : set.path.substr(slash + 1);
}

int node_number(const ModeSet& set, int node) {
    // A set without labels, or with too few, falls back to the position counted from 1.
    const auto at = static_cast<std::size_t>(node);
    return at < set.labels.size() ? set.labels[at] : node + 1;
}

// The usable flag is set only after the last step, so a caller can tell a full result from one
// that stopped at a refusal.
Comparison compare_sets(const ModeSet& a, const ModeSet& b, const CompareOptions& options,
                        bool english_ui) {
    Comparison c;
    if (a.modes < 1 || a.nodes < 1) {
        c.refusal = fill_text(text::compare_no_modes, english_ui, {a.path});
        return c;
    }
    if (b.modes < 1 || b.nodes < 1) {
        c.refusal = fill_text(text::compare_no_modes, english_ui, {b.path});
        return c;
    }
    // Units missing on either side do not refuse the comparison; the sizes note covers that case
    // instead.
    if (!a.units.empty() && !b.units.empty() && a.units != b.units) {
        c.refusal = fill_text(text::compare_units_differ, english_ui,
                              {set_name(a), a.units, set_name(b), b.units});
        return c;
    }
    c.match = match_nodes(a, b, options.match);
    const std::string method = method_text(c.match.method).pick(english_ui);
    // Worked out before the match is tested because it is needed either way: it is added to the
    // refusal when no node matched, where differing units may be the cause, and otherwise becomes
    // the first note.
    const std::string sizes = sizes_note(a, b, english_ui);
    if (c.match.pairs.empty()) {
        c.refusal = fill_text(text::compare_no_matched_nodes, english_ui,
                              {set_name(a), set_name(b), method});
        if (!sizes.empty()) c.refusal += "\n" + sizes;
        return c;
    }
    if (!sizes.empty()) c.notes.push_back(sizes);
    if (c.match.unmatched_a > 0 || c.match.unmatched_b > 0)
        c.notes.push_back(fill_text(
            text::compare_unmatched_nodes, english_ui,
            {method, std::to_string(c.match.pairs.size()), std::to_string(c.match.unmatched_a),
             set_name(a), std::to_string(c.match.unmatched_b), set_name(b)}));
    for (const ModeSet* set : {&a, &b})
        if (set->file_values_per_node > values_per_node)
            c.notes.push_back(
                fill_text(text::compare_rotations_left_out, english_ui, {set_name(*set)}));

    // Computed once over the matched nodes and used three times: for the MAC, for finding shapes
    // without motion, and for the scales in the CoMAC.
    c.products = shape_products(a, b, c.match.pairs, options.product);
    c.mac = mac_from_products(c.products);
    // A mode counts as still when its norm over the matched nodes is not positive, so it may well
    // move at nodes left out of the match. The negated test also catches NaN.
    std::vector<int> still_a, still_b;
    for (int m = 0; m < a.modes; ++m)
        if (!(c.products.norm_a[static_cast<std::size_t>(m)] > 0.0)) still_a.push_back(m);
    for (int m = 0; m < b.modes; ++m)
        if (!(c.products.norm_b[static_cast<std::size_t>(m)] > 0.0)) still_b.push_back(m);
    if (!still_a.empty() || !still_b.empty()) {
        // Still modes 0 and 2 of A and 1 of B read "A 1, 3; B 2".
        std::string which;
        if (!still_a.empty()) which += "A " + join_modes(still_a);
        if (!still_b.empty()) which += (which.empty() ? "B " : "; B ") + join_modes(still_b);
        c.notes.push_back(fill_text(text::compare_zero_shapes, english_ui, {which}));
    }
    // The CoMAC sums over the paired modes, so the pairing has to come first.
    c.pairing = pair_modes(c.mac, a, b, options.least_pair_mac);
    c.comac = comac(a, b, c.match, c.pairing, c.products);
    c.usable = true;
    return c;
}

// Two heading rows, mode numbers and then frequencies, stand above the matrix. The first ends its
// label with a comma and the loop adds another, leaving the second cell empty, so the values of B
// start in the third column, as they do in the rows below.
std::string mac_csv(const MacMatrix& mac, const ModeSet& a, const ModeSet& b) {
    std::string out = "A mode \\ B mode,";
    for (int j = 0; j < mac.cols; ++j) out += "," + std::to_string(j + 1);
    out += "\n,A Hz \\ B Hz";
    for (int j = 0; j < mac.cols; ++j)
        out += "," + number(b.frequency[static_cast<std::size_t>(j)]);
    out += "\n";
    for (int i = 0; i < mac.rows; ++i) {
        out += std::to_string(i + 1) + "," + number(a.frequency[static_cast<std::size_t>(i)]);
        for (int j = 0; j < mac.cols; ++j) out += "," + number(mac.at(i, j));
        out += "\n";
    }
    return out;
}

// Every row has the seven cells of the heading. An unpaired mode of A fills the first two and adds
// five commas; one of B leaves two empty, fills the next two and adds three.
std::string pairs_csv(const Pairing& pairing, const ModeSet& a, const ModeSet& b) {
    std::string out = "mode A,Hz A,mode B,Hz B,df %,dzeta %,MAC\n";
    for (const ModePair& p : pairing.pairs)
        out += std::to_string(p.a + 1) + "," + number(p.frequency_a) + "," +
               std::to_string(p.b + 1) + "," + number(p.frequency_b) + "," +
               number(p.frequency_error_percent) + "," + number(p.damping_difference_percent) +
               "," + number(p.mac) + "\n";
    for (const int m : pairing.unpaired_a)
        out += std::to_string(m + 1) + "," + number(a.frequency[static_cast<std::size_t>(m)]) +
               ",,,,,\n";
    for (const int m : pairing.unpaired_b)
        out += ",," + std::to_string(m + 1) + "," +
               number(b.frequency[static_cast<std::size_t>(m)]) + ",,,\n";
    return out;
}

// The coordinates are those of the node in A. A CoMAC of NaN, or one absent from the list, leaves
// the last cell empty.
std::string comac_csv(const Comparison& comparison, const ModeSet& a, const ModeSet& b) {
    std::string out = "node A,node B,x,y,z,CoMAC\n";
    for (std::size_t k = 0; k < comparison.match.pairs.size(); ++k) {
        const NodePair& p = comparison.match.pairs[k];
        const auto at = static_cast<std::size_t>(p.a);
        out += std::to_string(node_number(a, p.a)) + "," + std::to_string(node_number(b, p.b)) +
               "," + number(a.x[at]) + "," + number(a.y[at]) + "," + number(a.z[at]) + "," +
               (k < comparison.comac.size() ? number(comparison.comac[k]) : std::string()) + "\n";
    }
    return out;
}

std::string comparison_json(const Comparison& comparison, const ModeSet& a, const ModeSet& b) {
    JsonWriter json;
    json.begin_object();
    // Writes one set under the given key; both sets go through it, so their objects have the same
    // fields.
    const auto modes = [&](const char* name, const ModeSet& set) {
        json.key(name);
        json.begin_object();
        json.field("file", set.path);
        json.field("nodes", set.nodes);
        json.field("complex", set.is_complex());
        json.field("units", set.units);
        json.key("frequency_hz");
        json.array(std::span<const double>(set.frequency));
        json.key("damping_percent");
        json.begin_array();
        // The set holds damping as a ratio: 0.02 is written as 2.
        for (const double d : set.damping) json.value(d * 100.0);
        json.end_array();
        json.end_object();
    };
    modes("a", a);
    modes("b", b);
    json.key("match");
    json.begin_object();
    json.field("method", match_method_name(comparison.match.method));
    json.field("matched", static_cast<int>(comparison.match.pairs.size()));
    json.field("unmatched_a", comparison.match.unmatched_a);
    json.field("unmatched_b", comparison.match.unmatched_b);
    // The tolerance is written only for a match by position, so a reader has to expect the field
    // to be absent.
    if (comparison.match.method == MatchMethod::position)
        json.field("tolerance", comparison.match.tolerance);
    json.end_object();
    json.key("mac");
    json.begin_array();
    // One inner array per mode of A, with one value per mode of B, in index order.
    for (int i = 0; i < comparison.mac.rows; ++i) {
        json.begin_array();
        for (int j = 0; j < comparison.mac.cols; ++j) json.value(comparison.mac.at(i, j));
        json.end_array();
    }
    json.end_array();
    json.key("pairs");
    json.begin_array();
    for (const ModePair& p : comparison.pairing.pairs) {
        json.begin_object();
        json.field("mode_a", p.a + 1);
        json.field("hz_a", p.frequency_a);
        json.field("mode_b", p.b + 1);
        json.field("hz_b", p.frequency_b);
        json.field("df_percent", p.frequency_error_percent);
        json.field("dzeta_percent", p.damping_difference_percent);
        json.field("mac", p.mac);
        json.end_object();
    }
    json.end_array();
    // Unpaired modes are numbered from 1, like those in the pairs above.
    const auto list = [&](const char* name, const std::vector<int>& modes_left) {
        json.key(name);
        json.begin_array();
        for (const int m : modes_left) json.value(m + 1);
        json.end_array();
    };
    list("unpaired_a", comparison.pairing.unpaired_a);
    list("unpaired_b", comparison.pairing.unpaired_b);
    json.key("notes");
    json.begin_array();
    for (const std::string& note : comparison.notes) json.value(note);
    json.end_array();
    json.end_object();
    return json.text() + "\n";
}

}  // namespace kinor::compare
