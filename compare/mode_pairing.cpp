/*
 * Solves an assignment problem on a MAC matrix and turns the result into a list of mode pairs.
 * pair_modes() asks best_assignment() for each row's column; that rewrites the values as costs,
 * turns a tall matrix on its side and hands it to hungarian(). The threshold is applied only
 * afterwards, so weak values still take part in the assignment. Each mode index of the matrix ends
 * up either in a pair or in one of the unpaired lists.
 */
#include "compare/mode_pairing.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace kinor::compare {

namespace {

// The Hungarian method on an n x m cost matrix with n <= m (rows 1..n,
// columns 1..m, potentials u and v): every row gets a column of its own,
// the total cost smallest. Returns each row's column, 0-based.
std::vector<int> hungarian(const std::vector<double>& cost, int n, int m) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> u(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> v(static_cast<std::size_t>(m) + 1, 0.0);
    std::vector<int> row_of(static_cast<std::size_t>(m) + 1, 0);  // column -> row, 0 none
    std::vector<int> way(static_cast<std::size_t>(m) + 1, 0);
    auto c = [&](int i, int j) {
        return cost[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(m) +
                    static_cast<std::size_t>(j - 1)];
    };
    // Row i enters through the virtual column 0, and the loop below grows a path of alternating
    // columns and rows until it meets a free column. With n <= m there is always one left.
    for (int i = 1; i <= n; ++i) {
        row_of[0] = i;
        int j0 = 0;
        std::vector<double> least(static_cast<std::size_t>(m) + 1, inf);
        std::vector<char> used(static_cast<std::size_t>(m) + 1, 0);
        do {
            used[static_cast<std::size_t>(j0)] = 1;
            const int i0 = row_of[static_cast<std::size_t>(j0)];
            double delta = inf;
            int j1 = 0;
            for (int j = 1; j <= m; ++j) {
                const std::size_t sj = static_cast<std::size_t>(j);
                if (used[sj]) continue;
                // The potentials keep u[i] + v[j] at exactly the cost for pairs already made, so
                // moving along those pairs costs nothing.
                const double reduced = c(i0, j) - u[static_cast<std::size_t>(i0)] - v[sj];
                if (reduced < least[sj]) {
                    least[sj] = reduced;
                    way[sj] = j0;
                }
                if (least[sj] < delta) {
                    delta = least[sj];
                    j1 = j;
                }
            }
            // Shifting by delta keeps the made pairs at zero reduced cost and brings column j1 to
            // zero as well, so the path can go on through it.
            for (int j = 0; j <= m; ++j) {
                const std::size_t sj = static_cast<std::size_t>(j);
                if (used[sj]) {
                    u[static_cast<std::size_t>(row_of[sj])] += delta;
                    v[sj] -= delta;
                } else {
                    least[sj] -= delta;
                }
            }
            j0 = j1;
        } while (row_of[static_cast<std::size_t>(j0)] != 0);
        // Walks the path back to column 0, handing each column the row of the one before it; row i
        // itself leaves column 0 last.
        do {
            const int j1 = way[static_cast<std::size_t>(j0)];
            row_of[static_cast<std::size_t>(j0)] = row_of[static_cast<std::size_t>(j1)];
            j0 = j1;
        } while (j0 != 0);
    }
    std::vector<int> column_of(static_cast<std::size_t>(n), -1);
    for (int j = 1; j <= m; ++j)
        if (row_of[static_cast<std::size_t>(j)] != 0)
            column_of[static_cast<std::size_t>(row_of[static_cast<std::size_t>(j)] - 1)] = j - 1;
    return column_of;
}

// A NaN would fail the comparisons in hungarian(), and a row of nothing else would never find a
// next column.
double value_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

std::vector<int> best_assignment(const MacMatrix& mac) {
    const int rows = mac.rows, cols = mac.cols;
    std::vector<int> assignment(static_cast<std::size_t>(rows > 0 ? rows : 0), -1);
    if (rows <= 0 || cols <= 0) return assignment;
    // The method wants no more rows than columns: a tall matrix is solved
    // transposed.
    const bool transposed = rows > cols;
    const int n = transposed ? cols : rows;
    const int m = transposed ? rows : cols;
    // The number of pairs is fixed at n, so the smallest sum of 1 - value is the largest sum of
    // values. For rows (0.9, 0.8) and (0.8, 0.1) the diagonal costs 0.1 + 0.9 = 1.0 and the other
    // way 0.2 + 0.2 = 0.4, so the 0.9 is given up.
    std::vector<double> cost(static_cast<std::size_t>(n) * static_cast<std::size_t>(m));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            cost[static_cast<std::size_t>(i) * static_cast<std::size_t>(m) +
                 static_cast<std::size_t>(j)] =
                1.0 - value_or_zero(transposed ? mac.at(j, i) : mac.at(i, j));
    std::vector<int> solved = hungarian(cost, n, m);
    if (!transposed) return solved;
    // Here `solved` maps columns to rows and is turned round; rows that no column took keep their
    // -1.
    for (int col = 0; col < n; ++col) {
        const int row = solved[static_cast<std::size_t>(col)];
        if (row >= 0) assignment[static_cast<std::size_t>(row)] = col;
    }
    return assignment;
}

Pairing pair_modes(const MacMatrix& mac, const ModeSet& a, const ModeSet& b, double least_mac) {
    Pairing pairing;
    const std::vector<int> assignment = best_assignment(mac);
    std::vector<char> b_paired(static_cast<std::size_t>(mac.cols > 0 ? mac.cols : 0), 0);
    for (int i = 0; i < mac.rows; ++i) {
        const int j = assignment[static_cast<std::size_t>(i)];
        const double value = j >= 0 ? mac.at(i, j) : std::numeric_limits<double>::quiet_NaN();
        // Written as !(>=) so that NaN is refused too. The second test keeps zero values out even
        // when least_mac is 0.
        if (j < 0 || !(value >= least_mac) || !(value > 0.0)) {
            pairing.unpaired_a.push_back(i);
            continue;
        }
        b_paired[static_cast<std::size_t>(j)] = 1;
        ModePair pair;
        pair.a = i;
        pair.b = j;
        pair.mac = value;
        const auto at_a = static_cast<std::size_t>(i), at_b = static_cast<std::size_t>(j);
        pair.frequency_a = at_a < a.frequency.size() ? a.frequency[at_a] : 0.0;
        pair.frequency_b = at_b < b.frequency.size() ? b.frequency[at_b] : 0.0;
        // From 10 Hz in A to 10.5 Hz in B gives 5 %.
        pair.frequency_error_percent =
            pair.frequency_a != 0.0
                ? (pair.frequency_b - pair.frequency_a) / pair.frequency_a * 100.0
                : std::numeric_limits<double>::quiet_NaN();
        const double damping_a = at_a < a.damping.size() ? a.damping[at_a] : 0.0;
        const double damping_b = at_b < b.damping.size() ? b.damping[at_b] : 0.0;
        // Damping is a fraction, so 0.02 against 0.025 gives 0.5 points.
        pair.damping_difference_percent = (damping_b - damping_a) * 100.0;
        pairing.pairs.push_back(pair);
    }
    for (int j = 0; j < mac.cols; ++j)
        if (!b_paired[static_cast<std::size_t>(j)]) pairing.unpaired_b.push_back(j);
    return pairing;
}

}  // namespace kinor::compare
