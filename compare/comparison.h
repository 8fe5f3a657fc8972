// A comparison of two mode sets as a whole: the nodes matched, the MAC of
// every pair of shapes, the pairing, each matched node's CoMAC, and what the
// user is told about it; with the files the comparison writes (CSV, JSON).
#pragma once

#include <string>
#include <vector>

#include "compare/comac.h"
#include "compare/mac.h"
#include "compare/mode_pairing.h"
#include "compare/mode_set.h"
#include "compare/node_matching.h"

namespace kinor::compare {

struct CompareOptions {
    MatchOptions match;
    double least_pair_mac = default_least_pair_mac;
    ProductMethod product = ProductMethod::matrix_product;
};

struct Comparison {
    // False when the sets cannot be compared (no matched node, different
    // units, a set without modes); `refusal` says why and nothing else is
    // filled in.
    bool usable = false;
    std::string refusal;
    // What the user is told beside the numbers (unmatched nodes, shapes
    // without motion, rotations left out), one text each.
    std::vector<std::string> notes;
    NodeMatch match;
    ShapeProducts products;
    MacMatrix mac;
    Pairing pairing;
    std::vector<double> comac;  // per pair of matched nodes
};

Comparison compare_sets(const ModeSet& a, const ModeSet& b, const CompareOptions& options,
                        bool english_ui);

// The file's name without its folder, for titles and messages that name a
// set.
std::string set_name(const ModeSet& set);

// The MAC matrix as CSV: a first row of B's mode numbers, a second of B's
// frequencies, then per mode of A its number, its frequency and the row's
// values (empty where a value is not defined).
std::string mac_csv(const MacMatrix& mac, const ModeSet& a, const ModeSet& b);

// The comparison as JSON: both files and their modes, the node match, the
// matrix (null where not defined), the pairs and the modes left unpaired.
std::string comparison_json(const Comparison& comparison, const ModeSet& a, const ModeSet& b);

// The pairing table as CSV: mode A, Hz, mode B, Hz, df %, dzeta %, MAC; then
// a row per unpaired mode with only its own side filled in.
std::string pairs_csv(const Pairing& pairing, const ModeSet& a, const ModeSet& b);

// The CoMAC as CSV: per matched node A's node number, B's, A's position and
// the value (empty where neither set moves the node).
std::string comac_csv(const Comparison& comparison, const ModeSet& a, const ModeSet& b);

// The number the user knows a node by: its label, else its place (1-based).
int node_number(const ModeSet& set, int node);

}  // namespace kinor::compare
