/*
 * Turns a tactic, a formation number and a troop size into a list of cells on the left half of the
 * field. FormationLayout picks a generator, which feeds its points through a CLayout collector.
 * Troops above 100 are laid out from up to 1000 points, so the list can be longer than the troop,
 * and ThinLayout cuts such a list down. The random branches and ThinLayout share one random
 * sequence, so adding or reordering a draw changes later results.
 */
#include "battle/formation_layout.h"

#include "core/random.h"

namespace valdane {

// One quarter of the circle, which Circle reflects into the other three. Rows must be
// kCircleColumns characters long, because string_view's operator[] does not check the index.
const std::string_view kLargeCircle[kCircleRows] = {
    "......................########", "..................############",
    "................##############", "..............################",
    ".............#################", "...........#############......",
    "..........########............", ".........#######..............",
    "........######................", ".......######.................",
    "......######..................", ".....######...................",
    "....######....................", "...######.....................",
    "...#####......................", "..######......................",
    ".######.......................", ".######.......................",
    "######..................######", "#####.................########",
    "#####.................########", "#####................#########",
    "#####................#########", "#####...............##########",
    "#####...............##########",
};

const std::string_view kSmallCircle[kCircleRows] = {
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "..............................",
    "..............................", "......................########",
    "...................####.......", "..................#...........",
    ".................#............", ".................#............",
    "................#.............", "................#..........###",
    "..............##...........###",
};

namespace {

constexpr size_t kMaxPositions = 1000;

class CLayout {
  public:
    // Points outside the left half or past the 1000th are dropped without notice, so a layout can
    // return fewer points than it generated. Duplicates are kept.
    void Add(int x, int y) {
        if (x < 0 || x >= kFieldColumns / 2 || y < 0 || y >= kFieldRows) return;
        if (m_Positions.size() < kMaxPositions) m_Positions.push_back({x, y});
    }
    std::vector<CPoint> Take() { return std::move(m_Positions); }

  private:
    std::vector<CPoint> m_Positions;
};

void Circle(CLayout& out, const std::string_view (&bitmap)[kCircleRows]) {
    for (int r = 0; r < kCircleRows; ++r)
        for (int c = 0; c < kCircleColumns; ++c) {
            if (bitmap[r][static_cast<size_t>(c)] != '#') continue;
            // Column 0 lands at x 20 and 138, column 29 at 78 and 80; row 24 lands at y 48 and 50.
            // The quarters meet without sharing a cell.
            out.Add(20 + 2 * c, 2 * r);
            out.Add(138 - 2 * c, 2 * r);
            out.Add(20 + 2 * c, 98 - 2 * r);
            out.Add(138 - 2 * c, 98 - 2 * r);
        }
}

// Troops of 100 or fewer in Attack or Defence.
void SmallTroop(CLayout& out, int formation, int n) {
    switch (formation) {
        case 1: {
            // The + 1 keeps the divisor above zero for n below 4. With n = 100, w is 26, giving
            // four ranks at y 48 to 54, from x 120 back to 20.
            int w = n / 4 + 1;
            for (int i = 0; i < n; ++i)
                out.Add(120 - 4 * (i % w), 50 - 2 * ((n / w) / 2) + 2 * (i / w));
            break;
        }
        case 2: {
            // The first half forms a block at the back, the second a narrow shaft reaching forward
            // to x 120. With n = 100 the block stands at x 48, 40 and 32, and the shaft runs from
            // x 120 to 56, three rows high.
            int h = n / 2, w = n / 40 + 1;
            for (int i = 0; i < n; ++i) {
                if (i < h) {
                    out.Add(120 - ((h / w) * 4 + 8) - 8 * (i / 20),
                            50 - 2 * ((h / w) / 2) + 2 * (i % 20));
                } else {
                    int k = i - h;
                    out.Add(120 - 4 * (k / w), 50 - 2 * (w / 2) + 2 * (k % w));
                }
            }
            break;
        }
        case 3: {
            // A wedge with ranks of 1, 3, 5 and so on. Counter starts at 0 so that the first rank
            // ends after one point; later ranks count down from width to 1, the second giving y
            // 54, 52 and 50 at x 112.
            int column = 120, width = 1, counter = 0;
            for (int i = 0; i < n; ++i) {
                out.Add(column, 50 - 2 * (width / 2) + 2 * counter);
                if (--counter < 1) {
                    width += 2;
                    column -= 8;
                    counter = width;
                }
            }
            break;
        }
        case 4:
            for (int i = 0; i < n; ++i) {
                // x and y are drawn in separate statements because C++ does not fix the order in
                // which function arguments are evaluated.
                int x = 100 - 2 * (Rand() % 20);
                int y = 34 + 2 * (Rand() % 16);
                out.Add(x, y);
            }
            break;
        default:
            break;
    }
}

// Troops above 100 in Attack or Defence: 1000 positions.
void LargeTroop(CLayout& out, Tactic tactic, int formation) {
    constexpr int n = 1000;
    switch (formation) {
        case 1:
            for (int i = 0; i < n; ++i) out.Add(120 - 4 * (i / 50), 2 * (i % 50));
            break;
        case 2: {
            // Two wedges of 500 points, centred on rows 32 and 68. A column of width w yields w
            // points, as counter falls from 2 * w in steps of 2; width 0 still yields one.
            int column = 0, width = 0, counter = 0, centre = 0;
            for (int i = 0; i < n; ++i) {
                if (i == 0 || i == 500) {
                    column = 140;
                    width = 0;
                    counter = 0;
                    centre = i == 0 ? 32 : 68;
                }
                int y = centre - width + counter;
                // In the second wedge the width reaches 32, and that column starts at 68 - 32 + 64
                // = 100, a row Add would drop.
                if (y > 99) y = 98;
                out.Add(column, y);
                counter -= 2;
                if (counter < 1) {
                    if ((column - 120) % 8 == 0 && width < centre - 2) width += 2;
                    counter = 2 * width;
                    column -= 4;
                }
            }
            break;
        }
        case 3: {
            int column = 140, centre = 48, width = 0, counter = 0;
            for (int i = 0; i < n; ++i) {
                out.Add(column, centre - width + counter);
                counter -= 2;
                if (counter < 1) {
                    // Widens after each column except at 120, 88 and so on, so columns 120 and 116
                    // both hold ten points. At width 50 a column runs from y 98 to 0.
                    if ((column - 120) % 32 != 0 && width < 50) width += 2;
                    counter = 2 * width;
                    column -= 4;
                }
            }
            break;
        }
        case 4:
            if (tactic == Tactic::Attack) {
                int column = 120, row = 10, mode = 0;
                for (int i = 0; i < n; ++i) {
                    out.Add(column, row);
                    if (mode == 0) {
                        // The step of 12 after ten points splits a column into rows 10 to 28, 40
                        // to 58 and 70 to 88, 30 points in all.
                        row += i % 10 == 9 ? 12 : 2;
                        if (row > 90) {
                            row = 10;
                            column -= 4;
                            // Tested only at a column's end, so the switch comes after i = 359:
                            // twelve split columns, then unbroken ones from x 72 back.
                            if (i > n / 3) {
                                mode = 1;
                                row = 0;
                            }
                        }
                    } else {
                        row += 2;
                        if (row > 100) {
                            row = 0;
                            column -= 4;
                        }
                    }
                }
            } else {
                int column = 120, row = 10, counter = 4;
                for (int i = 0; i < n; ++i) {
                    out.Add(column, row);
                    row += 2;
                    if (row > 90) {
                        row = 10;
                        // Five columns 4 apart, then a step of 16: groups begin at x 120, 88, 56
                        // and 24. Points at negative x are dropped by Add.
                        if (--counter < 0) {
                            column -= 16;
                            counter = 4;
                        } else {
                            column -= 4;
                        }
                    }
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<CPoint> FormationLayout(Tactic tactic, int formation, int troop) {
    CLayout out;
    int n = troop <= 100 ? troop : 1000;
    if (n < 0) n = 0;
    switch (tactic) {
        case Tactic::SpecialWaza:
            if (troop >= 40) {
                Circle(out, troop > 100 ? kLargeCircle : kSmallCircle);
            } else {
                // With n = 39, w is 7, so x runs from 120 to 92 and y from 44 to 58. For n below
                // 5, w is 0 and the + 1 keeps both moduli valid.
                int w = n / 5;
                for (int i = 0; i < n; ++i) {
                    int a = Rand() % (w + 1);
                    int b = Rand() % (2 * w + 1);
                    out.Add(120 - 4 * a, 50 - 2 * (w / 2) + b);
                }
            }
            break;
        case Tactic::Scattered:
            for (int i = 0; i < n; ++i) {
                int x = 120 - 2 * (Rand() % 50);
                int y = 20 + 2 * (Rand() % 30);
                out.Add(x, y);
            }
            break;
        case Tactic::None:
            for (int i = 0; i < n; ++i) {
                int x = 120 - 2 * (Rand() % 56);
                int y = 24 + 2 * (Rand() % 26);
                out.Add(x, y);
            }
            break;
        case Tactic::Attack:
        case Tactic::Defence:
            if (troop <= 100)
                SmallTroop(out, formation, n);
            else
                LargeTroop(out, tactic, formation);
            break;
    }
    return out.Take();
}

void ThinLayout(std::vector<CPoint>& positions, int troop) {
    if (troop < 0) troop = 0;
    int count = static_cast<int>(positions.size());
    if (count <= troop) return;
    std::vector<char> removed(static_cast<size_t>(count), 0);
    int excess = count - troop;
    for (int k = 0; k < excess; ++k) {
        // Entries are marked, not erased, so draws cover the original range and a repeated hit
        // costs another draw. The limit guarantees an end when few entries are left to hit.
        for (int tries = 0; tries < 1000; ++tries) {
            int r = Rand() % count;
            if (!removed[static_cast<size_t>(r)]) {
                removed[static_cast<size_t>(r)] = 1;
                break;
            }
        }
    }
    std::vector<CPoint> kept;
    kept.reserve(static_cast<size_t>(troop));
    for (int i = 0; i < count; ++i)
        if (!removed[static_cast<size_t>(i)]) kept.push_back(positions[static_cast<size_t>(i)]);
    // Removals whose draws all failed: the first remaining positions go.
    size_t surplus =
        kept.size() > static_cast<size_t>(troop) ? kept.size() - static_cast<size_t>(troop) : 0;
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(surplus));
    positions = std::move(kept);
}

}  // namespace valdane
