// The kept dialog folders as text: one "KIND=folder" line per kind of file, read and replaced
// without disturbing the other kinds.
#include <base/filefolders.h>

#include <gtest/gtest.h>

namespace {

struct KeepCase
{
    const char *name;
    QString kept;
    QString kind, folder;
    QString expected; // the text after keeping `folder` for `kind`
};

class KeptFolders : public ::testing::TestWithParam<KeepCase>
{
};

TEST_P(KeptFolders, ReplaceOnlyTheirKind)
{
    const KeepCase &c = GetParam();
    const QString after = base::withKeptFolder(c.kept, c.kind, c.folder);
    EXPECT_EQ(after, c.expected);
    // Read back only when the text changed: a folder holding a line break is refused and leaves
    // the text unchanged, so there is nothing to read.
    if (after != c.kept) {
        EXPECT_EQ(base::keptFolder(after, c.kind), c.folder);
    }
}

// A replaced kind is dropped from its place and written at the end; matching ignores case and the
// result keeps the spelling 'CSV'; an '=' inside the folder stays part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptFolders,
    ::testing::Values(
        KeepCase{"firstKind", "", "CSV", "/home/ana", "CSV=/home/ana"},
        KeepCase{"anotherKindIsAdded", "CSV=/a", "PDF", "/b", "CSV=/a\nPDF=/b"},
        KeepCase{"sameKindIsReplaced", "CSV=/a\nPDF=/b", "CSV", "/c", "PDF=/b\nCSV=/c"},
        KeepCase{"kindIsCaseBlind", "CSV=/a", "csv", "/c", "CSV=/c"},
        KeepCase{"aPrefixIsNotTheKind", "KBFX=/x", "KBF", "/k", "KBFX=/x\nKBF=/k"},
        KeepCase{"equalsSignInTheFolder", "", "RTF", "/home/a=b", "RTF=/home/a=b"},
        KeepCase{"lineBreakInTheFolderIsNotKept", "CSV=/a", "PDF", "/b\nPDF=/c", "CSV=/a"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(KeptFolder, AbsentKindReadsEmpty)
{
    EXPECT_EQ(base::keptFolder("CSV=/a\nPDF=/b", "OFX"), QString());
    EXPECT_EQ(base::keptFolder("", "CSV"), QString());
    // The whole name before '=' must match: 'KBF' does not find 'KBFX'.
    EXPECT_EQ(base::keptFolder("KBFX=/x", "KBF"), QString());
}

} // namespace
