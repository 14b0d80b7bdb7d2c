/*
 * Tests the grid-square helpers: the ordered table of every four-character square, the check that
 * a text is a square, normalisation that reports bad input through the message service, and the
 * centre point of a square. The table and IsGridSquare are cross-checked on every four-character
 * case.
 */
#include "core/Grid.h"

#include "platform/MessageService.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(Grid, SquaresInNestingOrder)
{
    const QStringList& squares = GridSquares();
    // 18 letters by 18 letters by 100 digit pairs gives 32400; the second digit varies fastest,
    // then the first digit, then the second letter.
    ASSERT_EQ(squares.size(), 32400);
    EXPECT_EQ(squares.first(), "AA00");
    EXPECT_EQ(squares[1], "AA01");
    EXPECT_EQ(squares[10], "AA10");
    EXPECT_EQ(squares[100], "AB00");
    EXPECT_EQ(squares[1800], "BA00");
    // F is letter 5 and N letter 13 counting from A, so FN42 sits at (5·18+13)·100+42 = 10342.
    EXPECT_EQ(squares.indexOf("FN42"), (5 * 18 + 13) * 100 + 42);
    EXPECT_EQ(squares.last(), "RR99");
}

TEST(Grid, IsGridSquare)
{
    struct Case {
        const char* text;
        bool grid;
    };
    for (const Case& c : {Case{"FN42", true}, Case{"fn42", true}, Case{"FN42zz", true}, Case{"FN42ab", true},
                          Case{"AA00", true}, Case{"RR99", true}, Case{"rr99", true}, Case{"FN42##", false},
                          Case{"FN4", false}, Case{"SA00", false}, Case{"AS00", false}, Case{"FN42a", false},
                          Case{"FN42abc", false}, Case{"", false}, Case{"F142", false}, Case{"FN4A", false},
                          Case{"  42", false}, Case{"FN42AX", true}, Case{"FN42x1", false},
                          // calls that begin like a square
                          Case{"DL100R", false}, Case{"EI100C", false}, Case{"EI110C", false}, Case{"LA100B", false},
                          Case{"LA100K", false}, Case{"LN100K", false}, Case{"MD047R", false},
                          Case{"NC010S", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsGridSquare(QString::fromLatin1(c.text)), c.grid);
        // The table and the test agree on every four-character text.
        if (strlen(c.text) == 4) {
            // The table holds upper case only, hence toUpper before the lookup.
            EXPECT_EQ(GridSquares().contains(QString::fromLatin1(c.text).toUpper()), c.grid);
        }
    }
}

TEST(Grid, NormalizeGrid)
{
    // Captures the messages NormalizeGrid shows, so each case can count them after Clear.
    ScriptedMessages script;
    struct Case {
        const char* text;
        const char* result;
        bool error;
    };
    for (const Case& c : {Case{"", "", false}, Case{"fn42", "FN42", false}, Case{"FN42AB", "FN42ab", false},
                          Case{"fn42Ab", "FN42ab", false}, Case{"FN4", "FN4", true}, Case{"fn42a", "fn42a", true},
                          Case{"fn42abcd", "fn42abcd", true}}) {
        SCOPED_TRACE(c.text);
        script.Clear();
        // A valid square comes back with its first two letters upper case and any sub-square
        // letters lower case; invalid text comes back unchanged with one error shown.
        EXPECT_EQ(NormalizeGrid(QString::fromLatin1(c.text)), QString::fromLatin1(c.result));
        if (c.error) {
            ASSERT_EQ(script.Count(), 1);
            EXPECT_EQ(script.LastText(), "Invalid grid");
            EXPECT_EQ(script.Log().back().dlgType, mtError);
        } else {
            EXPECT_EQ(script.Count(), 0);
        }
    }
}

TEST(Grid, CentreOfTheTwoByOneDegreeSquare)
{
    struct Case {
        const char* grid;
        double lat, lon;
    };
    // Longitude is positive west in these values: FN42 gives 180 − (5·20 + 4·2) − 1 = 71, and
    // latitude −90 + 13·10 + 2 + 0.5 = 42.5; a six-character square gives the centre of its first
    // four.
    for (const Case& c : {Case{"FN42", 42.5, 71}, Case{"fn42xx", 42.5, 71}, Case{"AA00", -89.5, 179},
                          Case{"RR99", 89.5, -179}, Case{"JJ00", 0.5, -1}, Case{"IO91", 51.5, 1}}) {
        SCOPED_TRACE(c.grid);
        const auto p = GridSquareCentre(QString::fromLatin1(c.grid));
        ASSERT_TRUE(p.has_value());
        EXPECT_DOUBLE_EQ(p->Latitude, c.lat);
        EXPECT_DOUBLE_EQ(p->Longitude, c.lon);
    }
    EXPECT_FALSE(GridSquareCentre("SA00").has_value());
}

}  // namespace
}  // namespace vexta
