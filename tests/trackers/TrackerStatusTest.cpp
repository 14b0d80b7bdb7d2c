// The shared rules of the trackers: band columns, mode classes, field numbering, the merge table, the
// manual entry cycle, key comparison and the tracker file names.
#include "core/AppState.h"
#include "trackers/TrackerFiles.h"
#include "trackers/TrackerStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace vexta {
namespace {

TEST(TrackerStatus, MergingNeverLowersAStatus)
{
    // new letter, stored letter, result
    const struct {
        // Letters rank B above C and L, which rank above W, which ranks above N. C and L together
        // give B, an incoming N never lowers the stored letter, and an unknown or lower-case
        // letter leaves the stored one as it was.
        char incoming, stored, result;
    } cases[] = {
        {'B', 'N', 'B'}, {'B', 'W', 'B'}, {'B', 'C', 'B'}, {'B', 'L', 'B'}, {'B', 'B', 'B'},
        {'C', 'N', 'C'}, {'C', 'W', 'C'}, {'C', 'C', 'C'}, {'C', 'L', 'B'}, {'C', 'B', 'B'},
        {'L', 'N', 'L'}, {'L', 'W', 'L'}, {'L', 'L', 'L'}, {'L', 'C', 'B'}, {'L', 'B', 'B'},
        {'W', 'N', 'W'}, {'W', 'W', 'W'}, {'W', 'C', 'C'}, {'W', 'L', 'L'}, {'W', 'B', 'B'},
        {'N', 'W', 'W'}, {'N', 'B', 'B'}, {'X', 'C', 'C'}, {'w', 'N', 'N'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeStatusLetter(QChar(c.incoming), QChar(c.stored)), QChar(c.result))
            << c.incoming << " into " << c.stored;
    // A card and a LoTW confirmation from two QSOs add up to both.
    EXPECT_EQ(MergeStatusLetter('L', MergeStatusLetter('C', 'W')), QChar('B'));
}

TEST(TrackerStatus, LettersAndManualEntry)
{
    // Manual entry cycles N→W→L→C→B→N. Any other letter, lower case included, reads as not tracked
    // and restarts at N.
    const struct {
        char letter;
        TTrackerStatus status;
        char next;
    } cases[] = {{'N', tsNeeded, 'W'},       {'W', tsWorked, 'L'},         {'L', tsConfirmedLotw, 'C'},
                 {'C', tsConfirmedQsl, 'B'}, {'B', tsConfirmedBoth, 'N'}, {'n', tsNotTracked, 'N'},
                 {'X', tsNotTracked, 'N'}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatusOfLetter(QChar(c.letter)), c.status) << c.letter;
        EXPECT_EQ(NextManualLetter(QChar(c.letter)), QChar(c.next)) << c.letter;
    }
    EXPECT_EQ(StatusOfLetter(QChar()), tsNotTracked);
    // A null letter reads as not tracked and stays null under manual entry.
    EXPECT_TRUE(NextManualLetter(QChar()).isNull());  // an empty field stays empty
}

TEST(TrackerStatus, BandColumnsPagesAndFieldNames)
{
    // Columns 1–11 are the HF page with SAT last, 12–22 VHF, and 23–27 user bands. A band number
    // with 0x80 set maps like band 8.
    const struct {
        int band, column;
        const char* suffix;
        TBandPage page;
    } cases[] = {
        {3, 1, "160", bpHf},     {12, 10, "10", bpHf},    {29, 11, "SAT", bpHf},    {13, 12, "6", bpVhf},
        {14, 13, "144", bpVhf},  {22, 21, "10G", bpVhf},  {23, 22, "24G", bpVhf},   {30, 23, "USER1", bpUser},
        {34, 27, "USER5", bpUser}, {8 | 0x80, 6, "20", bpHf},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandColumnOfBand(c.band), c.column) << c.band;
        EXPECT_EQ(BandColumnSuffix(c.column), QString::fromLatin1(c.suffix));
        EXPECT_EQ(BandPageOfColumn(c.column), c.page);
        EXPECT_EQ(BandPageOfBand(c.band), c.page);
    }
    // These band numbers map to no column, which the frame tests treat as not tracked.
    for (int band : {0, 1, 2, 24, 28, 35, 36})
        EXPECT_EQ(BandColumnOfBand(band), 0) << band;
    EXPECT_TRUE(IsVhfBand(13));
    EXPECT_TRUE(IsVhfBand(23));
    EXPECT_FALSE(IsVhfBand(29));
    EXPECT_FALSE(IsVhfBand(12));

    // Each class takes 27 consecutive field numbers: CW 1–27, SSB 28–54, DIG 55–81. So column 13
    // with SSB is 27 + 13 = 40. A class value of 3 gives no field.
    EXPECT_EQ(StatusFieldName(1), "CW160");
    EXPECT_EQ(StatusFieldName(27), "CWUSER5");
    EXPECT_EQ(StatusFieldName(28), "SSB160");
    EXPECT_EQ(StatusFieldName(55), "DIG160");
    EXPECT_EQ(StatusFieldName(81), "DIGUSER5");
    EXPECT_EQ(StatusFieldNumber(13, TrackerClassSsb), 40);
    EXPECT_EQ(StatusFieldName(StatusFieldNumber(13, TrackerClassSsb)), "SSB144");
    EXPECT_EQ(StatusFieldNumber(13, 3), 0);
}

TEST(TrackerStatus, ModeClasses)
{
    for (int mode : {2, 5, 6, 7, 8, 12, 18})
        EXPECT_EQ(TrackerModeClass(mode), TrackerClassSsb) << mode;
    for (int mode : {3, 9, 10, 11, 17, 19, 24, 26, 33, 35, 36, 37, 40})
        EXPECT_EQ(TrackerModeClass(mode), TrackerClassDig) << mode;
    EXPECT_EQ(TrackerModeClass(1), TrackerClassCw);
    // Modes in no class give 0, which the frame tests treat as not tracked.
    for (int mode : {0, 4, 25, 34, 38, 41})
        EXPECT_EQ(TrackerModeClass(mode), 0) << mode;
}

TEST(TrackerStatus, KeysCompareWithoutCaseApostrophesOrLeadingBlanks)
{
    // TrackerKeyText upper-cases, drops apostrophes and leading blanks, and cuts to 40 characters
    // first.
    EXPECT_EQ(TrackerKeyText("Prince George's"), TrackerKeyText("PRINCE GEORGES"));
    EXPECT_EQ(TrackerKeyText("  o'brien"), "OBRIEN");
    EXPECT_NE(TrackerKeyText("FN42"), TrackerKeyText("FN43"));
    // Cut to the key field's 40 characters first, as the table stores it.
    const QString longKey = QString(45, 'K');
    EXPECT_EQ(TrackerKeyText(longKey), QString(40, 'K'));
    EXPECT_EQ(TrackerKeyText(longKey), TrackerKeyText(longKey.left(40) + "XYZ"));
}

TEST(TrackerFiles, FiltersIgnoreCaseAndAssignedPathsAreFoundInTheTrackersFolder)
{
    // The filter turns each letter of the pattern into a bracket of both cases.
    EXPECT_EQ(TrackerFileFilter("Dx Tracking Files", "Dx*.db"), "Dx Tracking Files ([Dd][Xx]*.[Dd][Bb])");
    ASSERT_TRUE(InitDataFolders());
    QFile file(Folders.TrackersDir + "/DX6_Home.db");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // ResolveTrackerPath takes only the file name of a stored path, Windows-style or from any
    // folder, and matches it without regard to case in the trackers folder. With no match it
    // returns the stored path unchanged.
    EXPECT_EQ(ResolveTrackerPath(file.fileName()), file.fileName());
    EXPECT_EQ(ResolveTrackerPath("C:\\Vexta\\Trackers\\Dx6_Home.db"), file.fileName());
    EXPECT_EQ(ResolveTrackerPath("/elsewhere/dx6_home.DB"), file.fileName());
    EXPECT_EQ(ResolveTrackerPath("C:\\Vexta\\Trackers\\Missing.db"), "C:\\Vexta\\Trackers\\Missing.db");
}

}  // namespace
}  // namespace vexta
