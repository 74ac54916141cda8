// The protocol editor window on protocol files in temporary folders.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <memory>
#include <string>

#include "tests/support/monitor/ProtoTestSupport.h"
#include "grammar/BNFarticle.h"
#include "grammar/ArticleNamespace.h"
#include "grammar/ComposeContext.h"
#include "grammar/ParseContext.h"
#include "monitor/protocols/editor/LeftSeparatorFrame.h"
#include "monitor/protocols/editor/ProtoDialog.h"
#include "monitor/protocols/ProtoFileFormat.h"

namespace baudrill {
namespace {

using test::ArticleXml;
using test::ProtoFile;
using test::ReadFile;
using test::StoredRecords;
using test::UniqueName;
using test::WriteFile;

// Counts ProtocolsChanged calls. Tests compare the count before and after an action to see how
// many notifications it sent.
struct CountingNotify : ProtoDialog::Notify {
    void ProtocolsChanged() override { ++count; }
    int count = 0;
};

// SetUp writes the program folder's Baudrill.proto with three protocols: the main one, one whose
// name starts with lowercase "bnf", and one starting with "BNF". It also writes the help file
// proto.qtf, and then opens the dialog.
class ProtoDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainName = UniqueName("main");
        lowerName = "bnf" + UniqueName("lower");
        builtinName = "BNF" + UniqueName("upper");
        WriteFile(program.File("Baudrill.proto"),
                  ProtoFile(ArticleXml(mainName, "byte word", "", "the main one") + ArticleXml(lowerName, "byte") +
                            ArticleXml(builtinName, "word")));
        // The help markup is expected to show as the plain text "Help text".
        WriteFile(program.File("proto.qtf"), "[* Help] text");
        Open();
    }

    // The dialog reads the protocol files from both folders. The tests destroy it with reset()
    // before reading files back, and they reset and call Open again to load a file written later.
    void Open() { dialog = std::make_unique<ProtoDialog>(&notify, program.Path(), user.Path()); }

    // Returns -1 when no entry has the name, as the tests expect for the "BNF" protocol and for
    // deleted ones.
    int Entry(const std::string& name) const { return dialog->proto.findText(QString::fromStdString(name)); }
    // Selects the entry as the user does.
    void Pick(int entry)
    {
        dialog->proto.setCurrentIndex(entry);
        // setCurrentIndex alone is not a user's choice, so the activated signal is emitted by hand
        // with the same entry to run the dialog's selection handler.
        emit dialog->proto.activated(entry);
    }
    // Looked up by uid each time, because a compile puts a new article under the same uid.
    BNFarticle* Current() const { return ProtocolNamespace().Get(dialog->currentUid); }
    int Consumed(const std::string& input) const
    {
        ParseContext ctx(input);
        return Current()->Parse(ctx) ? ctx.state.pos : -1;
    }
    // The bytes the shown protocol makes of the values ("" when it makes none).
    std::string Composed(ValueList values) const
    {
        ComposeContext ctx(std::move(values));
        // Composes from the start of the values and returns the output only if the compose
        // succeeded.
        return Current()->Compose(ctx) ? ctx.state.output : std::string();
    }
    // Types into an editor at the position, as the user does.
    static void TypeAt(QPlainTextEdit& edit, int position, const QString& text)
    {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
        // keyClicks goes through the editor's own key handling, so edits land at the given
        // position in shown units, unlike setPlainText, which replaces the whole text.
        QTest::keyClicks(&edit, text);
    }
    test::TempFolder program;
    test::TempFolder user;
    CountingNotify notify;
    std::unique_ptr<ProtoDialog> dialog;
    std::string mainName, lowerName, builtinName;
};

TEST_F(ProtoDialogTest, OpensWithTheListFilledAndTheEditorsDisabled)
{
    EXPECT_EQ(dialog->windowTitle(), "Defining protocols");
    // The dialog sends one notification while it opens. Nothing is selected yet, so the editors
    // start disabled.
    EXPECT_EQ(notify.count, 1);
    EXPECT_GE(Entry(mainName), 0);
    EXPECT_EQ(Entry(lowerName), Entry(mainName) + 1);
    EXPECT_EQ(Entry(builtinName), -1);
    EXPECT_EQ(dialog->proto.currentIndex(), -1);
    EXPECT_FALSE(dialog->protoName.isEnabled());
    EXPECT_FALSE(dialog->protoDesc.isEnabled());
    EXPECT_FALSE(dialog->protoComment.isEnabled());
    // The delete button stands before the add button.
    ASSERT_EQ(dialog->proto.buttonCount(), 2);
    EXPECT_EQ(dialog->proto.button(0), dialog->deleteButton);
    EXPECT_EQ(dialog->proto.button(1), dialog->addButton);
    EXPECT_EQ(dialog->info.toPlainText(), "Help text");
    EXPECT_EQ(dialog->sectionParser->name, "BNFPROTOparser");
}

TEST_F(ProtoDialogTest, SelectingFillsTheEditorsWithoutRunningTheirHandlers)
{
    Pick(Entry(mainName));
    EXPECT_TRUE(dialog->protoDesc.isEnabled());
    EXPECT_EQ(dialog->protoName.text().toStdString(), mainName);
    EXPECT_EQ(dialog->protoDesc.toPlainText(), "byte word");
    EXPECT_EQ(dialog->protoComment.toPlainText(), "the main one");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    EXPECT_EQ(notify.count, 2);  // from Validate alone
    EXPECT_EQ(Current()->comment, "the main one");

    // An entry whose protocol is gone: nothing shown, nothing selected.
    ProtocolNamespace().Remove(ProtocolNamespace().Find(dialog->currentUid));
    Pick(Entry(mainName));
    EXPECT_TRUE(dialog->currentUid.IsNull());
    EXPECT_FALSE(dialog->protoDesc.isEnabled());
    EXPECT_EQ(dialog->proto.currentIndex(), -1);
}

TEST_F(ProtoDialogTest, EditingTheRuleShowsWhetherItCompiled)
{
    dialog->addButton->click();
    dialog->protoName.setText(QString::fromStdString(UniqueName("edited")));
    // setText is followed by an explicit call to the handler that typing would run.
    dialog->OnNameEdit();

    // Setting the rule text compiles it at once: byte and word read 3 of "abcd".
    dialog->protoDesc.setPlainText("byte ; word");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    EXPECT_EQ(Consumed("abcd"), 3);

    dialog->protoDesc.setPlainText("byte;");
    EXPECT_EQ(dialog->ruleState, RuleState::Failed);
    // "byte;" is reported as Failed, yet its byte item is installed and reads 1 byte.
    EXPECT_EQ(Consumed("abcd"), 1);  // compiled all the same

    const int before = notify.count;
    // Clearing the text stores "" and reports Failed. The last compiled form stays, and exactly
    // one notification is sent.
    dialog->protoDesc.clear();
    EXPECT_EQ(dialog->ruleState, RuleState::Failed);
    EXPECT_EQ(Current()->desc, "");
    EXPECT_EQ(Consumed("abcd"), 1);
    EXPECT_EQ(notify.count, before + 1);
}

TEST_F(ProtoDialogTest, AddedProtocolsAreSelectedAndStoredInUserProto)
{
    const int entries = dialog->proto.count();
    dialog->addButton->click();
    EXPECT_EQ(dialog->proto.count(), entries + 1);
    // The new entry is appended at the end, selected, and unnamed. Its empty rule counts as
    // Failed.
    EXPECT_EQ(dialog->proto.currentIndex(), entries);
    EXPECT_EQ(dialog->proto.currentText(), "");
    EXPECT_TRUE(dialog->protoName.isEnabled());
    EXPECT_EQ(dialog->ruleState, RuleState::Failed);
    EXPECT_EQ(notify.count, 2);
    const Uuid added = dialog->currentUid;
    ASSERT_NE(Current(), nullptr);

    const std::string name = UniqueName("typed");
    QTest::keyClicks(&dialog->protoName, QString::fromStdString(name));
    dialog->protoDesc.setPlainText("dword");
    dialog->protoComment.setPlainText("mine");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);

    // Destroying the dialog is what writes the files. The added protocol must land in user.proto
    // with the uid it was given on add.
    dialog.reset();
    const auto records = StoredRecords(user.File("user.proto"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, name);
    EXPECT_EQ(records[0].desc, "dword");
    EXPECT_EQ(records[0].comment, "mine");
    EXPECT_EQ(records[0].uid, added);
    // The main file keeps its own protocols, the "bnf" and "BNF" ones included.
    EXPECT_EQ(StoredRecords(program.File("Baudrill.proto")).size(), 3u);
}

TEST_F(ProtoDialogTest, RenamingRenamesTheListEntryAtOnce)
{
    Pick(Entry(lowerName));
    const int entry = dialog->proto.currentIndex();
    const int before = notify.count;
    // Typing one key renames the list entry, the selection and the article together, and sends one
    // notification.
    QTest::keyClicks(&dialog->protoName, "X");
    EXPECT_EQ(dialog->proto.itemText(entry).toStdString(), lowerName + "X");
    EXPECT_EQ(dialog->proto.currentIndex(), entry);
    EXPECT_EQ(Current()->name, lowerName + "X");
    EXPECT_EQ(notify.count, before + 1);

    // The next compile uses the new name, and the protocol keeps its uid.
    const Uuid uid = dialog->currentUid;
    dialog->protoDesc.setPlainText("word");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    EXPECT_EQ(Current()->name, lowerName + "X");
    EXPECT_EQ(dialog->currentUid, uid);
}

TEST_F(ProtoDialogTest, DeletingLeavesTheEditorsDisabledAndTheFileEmpty)
{
    // A file of one protocol, which is deleted.
    const std::string name = UniqueName("doomed");
    // A user file holding a single protocol, loaded by reopening the dialog.
    WriteFile(user.File("one.proto"), ProtoFile(ArticleXml(name, "byte")));
    dialog.reset();
    Open();
    Pick(Entry(name));
    const Uuid deleted = dialog->currentUid;
    const int before = notify.count;

    dialog->deleteButton->click();
    EXPECT_EQ(Entry(name), -1);
    EXPECT_EQ(dialog->proto.currentIndex(), -1);
    EXPECT_EQ(dialog->proto.shownText(), "");
    EXPECT_EQ(dialog->protoName.text(), "");
    // After the delete, the name is cleared, but the rule text stays in its now disabled editor,
    // and currentUid still holds the removed uid.
    EXPECT_EQ(dialog->protoDesc.toPlainText(), "byte");  // kept, disabled
    EXPECT_FALSE(dialog->protoDesc.isEnabled());
    EXPECT_EQ(dialog->currentUid, deleted);
    EXPECT_EQ(ProtocolNamespace().Find(deleted), -1);
    EXPECT_EQ(notify.count, before + 1);

    // The handlers find nothing now.
    dialog->protoDesc.setPlainText("word");
    dialog->OnNameEdit();
    dialog->OnDelete();
    EXPECT_EQ(notify.count, before + 1);

    dialog.reset();
    // The file is still there and parses to an empty record list rather than failing to read.
    const auto records = ReadProtoText(ReadFile(user.File("one.proto")));
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->empty());
}

TEST_F(ProtoDialogTest, ClosingOnlyHides)
{
    dialog->show();
    // Both OK and close only hide the window; the same dialog still compiles on the next pick.
    dialog->okButton.click();
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    Pick(Entry(mainName));
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
}

// Rule texts and comments with bytes the editor shows otherwise: a no-break space, CR LF, a
// lone CR, U+2028 and bytes that are not UTF-8. The file is as the program writes one.
class SpecialTextTest : public ProtoDialogTest {
protected:
    // The file is written by hand with &#13;, &#10; and &quot; entities before the base SetUp
    // runs, so that Open loads it.
    void SetUp() override
    {
        nbspName = UniqueName("nbsp");
        linesName = UniqueName("lines");
        strayName = UniqueName("stray");
        const auto article = [](const std::string& name, const std::string& desc, const std::string& comment) {
            return "\t<article name=\"" + name + "\" desc=\"" + desc + "\" comment=\"" + comment + "\" uid=\"" +
                   Uuid::Create().ToString() + "\"/>\n";
        };
        fileText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BAUDRILL>\n" +
                   article(nbspName, "&quot;\xC2\xA0&quot; byte", "no-break\xC2\xA0space") +
                   article(linesName, "byte&#13;&#10;&quot;\xE2\x80\xA8&quot;&#13;word&#10;",
                           "line&#13;&#10;ends\xE2\x80\xA8here") +
                   article(strayName, "&quot;\xFF&quot; byte", "not UTF-8: \xFE") + "</BAUDRILL>\n";
        WriteFile(user.File("special.proto"), fileText);
        ProtoDialogTest::SetUp();
    }
    std::string nbspName, linesName, strayName;
    std::string fileText;
};

TEST_F(SpecialTextTest, SelectingEveryProtocolLeavesItsFileByteForByte)
{
    Pick(Entry(nbspName));
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    // The quoted no-break space takes 2 bytes and byte takes 1, 3 in all.
    EXPECT_EQ(Consumed("\xC2\xA0X"), 3);
    Pick(Entry(linesName));
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    // The rule is byte (1), the quoted U+2028 (3) and word (2), 6 in all; the CR LF, the lone CR
    // and the LF act only as separators.
    EXPECT_EQ(Consumed("X\xE2\x80\xA8YZ"), 6);
    Pick(Entry(strayName));
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    // The quoted stray byte 0xFF is matched as it is (1), then byte (1).
    EXPECT_EQ(Consumed("\xFFX"), 2);

    dialog->close();
    dialog.reset();
    EXPECT_EQ(ReadFile(user.File("special.proto")), fileText);
}

TEST_F(SpecialTextTest, AnEditChangesOnlyTheTextItTouches)
{
    Pick(Entry(linesName));
    // After the first "byte"; a line break at the end; a blank before the lone CR.
    TypeAt(dialog->protoDesc, 4, " byte");
    // Empty text only moves the cursor, here to the end: 14 shown units plus the 5 just typed is
    // 19. The Return that follows adds a line break there, stored as LF.
    TypeAt(dialog->protoDesc, 19, "");
    QTest::keyClick(&dialog->protoDesc, Qt::Key_Return);
    // With "byte byte" now 9 units long, shown position 13 is the lone CR's break, so the blank
    // goes just before the CR.
    TypeAt(dialog->protoDesc, 13, " ");
    EXPECT_EQ(Current()->desc, "byte byte\r\n\"\xE2\x80\xA8\" \rword\n\n");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    // The edited rule reads byte, byte, the quoted U+2028 and word: 1 + 1 + 3 + 2 = 7.
    EXPECT_EQ(Consumed("XY\xE2\x80\xA8YZ"), 7);

    // The comment shows as "line\nends…", so position 6 falls after the first e of "ends". The CR
    // LF before it stays two bytes.
    TypeAt(dialog->protoComment, 6, "x");
    EXPECT_EQ(Current()->comment, "line\r\nexnds\xE2\x80\xA8here");

    // A byte that is not UTF-8 stays until the user deletes its mark.
    Pick(Entry(strayName));
    // "not UTF-8: " is 11 units and the mark for 0xFE is one more, so position 12 is the end of
    // the comment.
    TypeAt(dialog->protoComment, 12, "!");
    EXPECT_EQ(Current()->comment, "not UTF-8: \xFE!");
    QTest::keyClick(&dialog->protoComment, Qt::Key_Left);
    // Left steps back over "!", and Backspace removes the mark, taking the 0xFE byte with it.
    QTest::keyClick(&dialog->protoComment, Qt::Key_Backspace);
    EXPECT_EQ(Current()->comment, "not UTF-8: !");
    EXPECT_EQ(Current()->desc, "\"\xFF\" byte");
}

TEST_F(ProtoDialogTest, ARuleWorksWhateverTheProtocolIsNamed)
{
    // The section grammar reads a name only up to a blank.
    Pick(Entry(mainName));
    dialog->protoName.selectAll();
    QTest::keyClicks(&dialog->protoName, "Sp Ace");
    // The old rule, byte and word, still reads 3 bytes under the new name.
    EXPECT_EQ(Consumed("abcdef"), 3);  // renaming alone keeps the rule working
    // Prepending "byte " makes the rule byte byte word, which reads 4 bytes.
    TypeAt(dialog->protoDesc, 0, "byte ");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    EXPECT_EQ(Current()->name, "Sp Ace");
    EXPECT_EQ(Consumed("abcdef"), 4);

    // A new protocol named so before its rule is written is not left empty: it decodes and
    // composes by its rule.
    dialog->addButton->click();
    QTest::keyClicks(&dialog->protoName, "Sp Ace");
    QTest::keyClicks(&dialog->protoDesc, "word");
    EXPECT_EQ(dialog->ruleState, RuleState::Compiled);
    ParseContext parsed(std::string_view("\x01\x02\x03"));
    ASSERT_TRUE(Current()->Parse(parsed));
    EXPECT_EQ(parsed.state.pos, 2);
    EXPECT_EQ(parsed.state.values.size(), 1u);
    // The word rule reads 2 bytes into one value, and composes 0x0201 with its low byte first.
    EXPECT_EQ(Composed({Value(0x0201)}), "\x01\x02");
}

TEST_F(ProtoDialogTest, TheHelpHasASeparatorOnItsLeftInsideTheOneAlongItsBottom)
{
    dialog->show();
    ASSERT_NE(LeftSeparatorFrame::of(dialog->info), nullptr);
    // The help text starts where the left separator ends, so the separator does not cover it.
    EXPECT_EQ(dialog->info.viewport()->x(), LeftSeparatorFrame::thickness);  // the text keeps clear

    const QImage image = dialog->info.grab().toImage();
    const QRgb dark = dialog->info.palette().color(QPalette::Dark).rgb();
    const QRgb light = dialog->info.palette().color(QPalette::Light).rgb();
    const int w = image.width();
    const int h = image.height();
    // A height of at least nine rows keeps the middle row h/2 clear of the two bottom rows the
    // checks read.
    ASSERT_GT(h, 8);
    EXPECT_EQ(image.pixel(0, h / 2), dark);
    EXPECT_EQ(image.pixel(1, h / 2), light);
    EXPECT_EQ(image.pixel(w / 2, h - 2), dark);
    EXPECT_EQ(image.pixel(w / 2, h - 1), light);
    // The bottom-left pixel is light where the left line's column would be dark.
    EXPECT_EQ(image.pixel(0, h - 1), light);  // the bottom line runs under the left one
}

}  // namespace
}  // namespace baudrill
