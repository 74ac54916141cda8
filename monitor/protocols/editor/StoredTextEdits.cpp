#include "monitor/protocols/editor/StoredTextEdits.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

#include "monitor/protocols/ShownText.h"

namespace baudrill {

StoredTextEdits::StoredTextEdits(QPlainTextEdit& edit) : edit_(edit)
{
    // The document reports each change before the editor's textChanged, so a handler of that
    // signal finds the change noted.
    connect(edit.document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) { noteChange(from, added); });
}

void StoredTextEdits::show(const std::string& stored)
{
    {
        const QSignalBlocker blocker(edit_);
        edit_.setPlainText(QString::fromStdU16String(ShowStoredText(stored).units));
    }
    keepPrefix_ = untouched;
    keepSuffix_ = untouched;
}

void StoredTextEdits::noteChange(int from, int added)
{
    // A change leaves alone what lies before `from` and after its added units. The counts may
    // take in more than was changed (a whole document set anew); ApplyShownEdit narrows them.
    const auto count = [](int n) { return static_cast<std::size_t>(std::max(n, 0)); };
    const std::size_t length = count(edit_.document()->characterCount() - 1);  // without its last line end
    const std::size_t changedEnd = count(from) + count(added);
    keepPrefix_ = std::min(keepPrefix_, count(from));
    keepSuffix_ = std::min(keepSuffix_, length > changedEnd ? length - changedEnd : 0);
}

std::string StoredTextEdits::takeEdits(const std::string& stored)
{
    if (keepPrefix_ == untouched)
        return stored;
    // The document separates its lines with U+2029; the shown form writes '\n'.
    QString text = edit_.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    const EditReach reach{keepPrefix_, keepSuffix_};
    keepPrefix_ = untouched;
    keepSuffix_ = untouched;
    return ApplyShownEdit(stored, text.toStdU16String(), reach);
}

}  // namespace baudrill
