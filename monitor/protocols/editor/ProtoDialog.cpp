/*
 * Edits the protocol articles through a combo list, a name line, a rule-text editor and a comment
 * editor. Each list entry carries its article's uid as text data; currentUid holds the selection,
 * and CurrentArticle looks the article up afresh on every call, so a removed protocol reads as
 * null and the handlers do nothing. Handlers write straight into the article and then call Changed
 * to tell the notify object. Code that sets widget contents runs under QSignalBlocker so it does
 * not re-enter the handlers. Construction loads the protocol files; destruction stores them.
 */
#include "monitor/protocols/editor/ProtoDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include "grammar/BNFarticle.h"
#include "grammar/ArticleNamespace.h"
#include "grammar/BuiltinNamespace.h"
#include "grammar/compiler/ArticleFactory.h"
#include "grammar/compiler/GrammarBuiltins.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/images/IMG.h"
#include "monitor/files/WholeFile.h"
#include "monitor/protocols/QtfToHtml.h"
#include "monitor/protocols/editor/LeftSeparatorFrame.h"
#include "platform/AppDataFolder.h"

namespace baudrill {

ProtoDialog* theProtoDialog = nullptr;

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// The uid's string form is the list's item data: FindEntry searches for it, and OnSelect parses it
// back with Uuid::FromString.
QString KeyText(const Uuid& uid) { return QString::fromStdString(uid.ToString()); }

}  // namespace

ProtoDialog::ProtoDialog(Notify* notify)
    : ProtoDialog(notify, QCoreApplication::applicationDirPath().toStdString(), platform::AppDataFolder() + "/Baudrill")
{
}

ProtoDialog::ProtoDialog(Notify* notify, std::string programFolder, std::string userFolder)
    : notify(notify), files(std::move(programFolder), std::move(userFolder))
{
    InitGrammarBuiltins();
    // Each inserted in front, so the delete button stands before the add button.
    addButton = proto.insertButton(0, IMG::add());
    deleteButton = proto.insertButton(0, IMG::del());

    // Loaded before FillList runs, so the list shows the protocols from both folders.
    files.LoadAll();

    setWindowTitle(QStringLiteral("Defining protocols"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    LoadHelp();

    okButton.setDefault(true);
    connect(&okButton, &QPushButton::clicked, this, [this] { Close(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so selecting in code
    // never calls OnSelect.
    connect(&proto, &QComboBox::activated, this, [this] { OnSelect(); });
    // textEdited comes only from typing, not from setText.
    connect(&protoName, &QLineEdit::textEdited, this, [this] { OnNameEdit(); });
    // The editors are filled under QSignalBlocker, so these run for the user's edits only.
    connect(&protoDesc, &QPlainTextEdit::textChanged, this, [this] { Validate(); });
    connect(&protoComment, &QPlainTextEdit::textChanged, this, [this] { OnCommentEdit(); });
    connect(addButton, &QToolButton::clicked, this, [this] { AddProtocol(); });
    connect(deleteButton, &QToolButton::clicked, this, [this] { OnDelete(); });

    FillList();
    // The editors stay disabled until a protocol is selected.
    SetEditorsEnabled(false);
    // Made after FillList, so the list has no entry for it.
    sectionParser = CreateSectionParser();
    // The notify object learns once about the protocols just loaded.
    Changed();
}

ProtoDialog::~ProtoDialog()
{
    files.StoreAll();
    ArticleNamespace& protocols = ProtocolNamespace();
    // The section parser's article is taken out of the protocol namespace after the files have
    // been stored.
    protocols.Remove(protocols.Find(sectionParser->uid));
    // The global is cleared only when it points to this dialog.
    if (theProtoDialog == this)
        theProtoDialog = nullptr;
}

void ProtoDialog::FillList()
{
    const QSignalBlocker blocker(proto);
    const ArticleNamespace& protocols = ProtocolNamespace();
    for (int i = 0; i < protocols.GetCount(); ++i) {
        const BNFarticle* article = protocols.At(i);
        // Builtin rules are left out, so the list holds only defined protocols.
        if (!IsBuiltinRuleName(article->name))
            proto.addItem(Text(article->name), KeyText(protocols.GetKey(i)));
    }
    proto.setShownText(QString());
}

void ProtoDialog::LoadHelp()
{
    std::string help;
    // A missing or unreadable help file leaves the help pane empty, but the frame is still
    // attached.
    if (ReadWholeFile(files.ProgramFolder() + "/proto.qtf", help))
        info.setHtml(Text(QtfToHtml(help)));
    // Besides the bottom separator of its layout.
    LeftSeparatorFrame::attach(info);
}

void ProtoDialog::SetEditorsEnabled(bool on)
{
    protoName.setEnabled(on);
    protoDesc.setEnabled(on);
    protoComment.setEnabled(on);
}

void ProtoDialog::ShowRuleState(RuleState state)
{
    ruleState = state;
    // Only Compiled shows the on image; every other state shows the error image.
    protoLabel.setPixmap(QPixmap::fromImage(state == RuleState::Compiled ? IMG::on() : IMG::error()));
}

BNFarticle* ProtoDialog::CurrentArticle() const
{
    return currentUid.IsNull() ? nullptr : ProtocolNamespace().Get(currentUid);
}

// findData gives -1 when no entry carries the uid's text.
int ProtoDialog::FindEntry(const Uuid& uid) const { return uid.IsNull() ? -1 : proto.findData(KeyText(uid)); }

void ProtoDialog::Changed()
{
    if (notify)
        notify->ProtocolsChanged();
}

void ProtoDialog::OnSelect()
{
    const int index = proto.currentIndex();
    if (index < 0)
        return;
    // The index comes from the user's choice in the list.
    currentUid = Uuid::FromString(proto.itemData(index).toString().toStdString());
    const BNFarticle* article = CurrentArticle();
    const int entry = FindEntry(currentUid);
    // Either the article is gone or the list has no entry for it: the editors are disabled and
    // currentUid is reset, so the handlers find nothing.
    if (!article || entry < 0) {
        SetEditorsEnabled(false);
        const QSignalBlocker blocker(proto);
        proto.setShownText(QString());
        currentUid = Uuid();
        return;
    }
    SetEditorsEnabled(true);
    {
        const QSignalBlocker blockList(proto);
        const QSignalBlocker blockName(protoName);
        proto.setCurrentIndex(entry);
        protoName.setText(Text(article->name));
        descEdits_.show(article->desc);
        commentEdits_.show(article->comment);
    }
    // Nothing is edited yet, so this compiles the article's own rule text.
    Validate();
}

void ProtoDialog::Validate()
{
    const BNFarticle* article = CurrentArticle();
    if (!article)
        return;
    // takeEdits gives article->desc itself when nothing was edited since the last show or take;
    // otherwise it changes only the stored bytes the edits reached. Either way, the noted reach is
    // reset.
    const RuleState state = CompileProtocol(*sectionParser, currentUid, descEdits_.takeEdits(article->desc));
    ShowRuleState(state);
    Changed();
}

void ProtoDialog::OnNameEdit()
{
    BNFarticle* article = CurrentArticle();
    if (!article)
        return;
    // The name is written straight into the article, and an empty name is taken too.
    article->name = protoName.text().toStdString();
    const int entry = FindEntry(currentUid);
    {
        const QSignalBlocker blocker(proto);
        // With a list entry, its text follows the name and it stays selected; without one, the
        // name is only shown.
        if (entry >= 0) {
            proto.setItemText(entry, Text(article->name));
            proto.setCurrentIndex(entry);
        } else {
            proto.setShownText(Text(article->name));
        }
    }
    Changed();
}

void ProtoDialog::OnCommentEdit()
{
    BNFarticle* article = CurrentArticle();
    if (!article)
        return;
    // Without edits since the last show or take, the comment is kept byte for byte.
    article->comment = commentEdits_.takeEdits(article->comment);
    Changed();
}

void ProtoDialog::AddProtocol()
{
    // The new article starts with an empty name and empty text; its list entry is added, selected
    // and empty as well.
    const Uuid uid = CreateArticle(GrammarNamespace, "", "")->uid;
    {
        const QSignalBlocker blocker(proto);
        proto.addItem(QString(), KeyText(uid));
        proto.setCurrentIndex(proto.count() - 1);
    }
    currentUid = uid;
    // The uid is recorded under the user's protocol file, so storing writes it there.
    files.Remember(files.UserProtoPath(), uid);
    // OnSelect reads the index just set, enables the editors, fills them with the empty texts and
    // compiles.
    OnSelect();
}

void ProtoDialog::OnDelete()
{
    ArticleNamespace& protocols = ProtocolNamespace();
    // A null uid, or one already gone from the namespace, leaves everything as it is.
    const int index = currentUid.IsNull() ? -1 : protocols.Find(currentUid);
    if (index < 0)
        return;
    files.Forget(currentUid);
    protocols.Remove(index);
    {
        const QSignalBlocker blockList(proto);
        const QSignalBlocker blockName(protoName);
        const int entry = FindEntry(currentUid);
        if (entry >= 0)
            proto.removeItem(entry);
        proto.setShownText(QString());
        protoName.clear();
    }
    // currentUid keeps the deleted uid: the handlers find nothing until another selection.
    SetEditorsEnabled(false);
    // With the editors disabled, focus goes back to the list.
    proto.setFocus();
    Changed();
}

// Only hides: the dialog keeps its state, and the files are written only when it is destroyed.
void ProtoDialog::Close() { hide(); }

void ProtoDialog::closeEvent(QCloseEvent* event)
{
    // Hidden through Close, so the accepted close does not end the dialog.
    Close();
    event->accept();
}

}  // namespace baudrill
