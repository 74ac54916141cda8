#pragma once

#include <QObject>

#include <cstddef>
#include <limits>
#include <string>

class QPlainTextEdit;

namespace baudrill {

// Shows a stored text in a plain-text editor and takes the user's edits back into it, so that
// only the stored bytes under an edit change (ShownText.h): the editor's text is never read back
// whole. It notes how far each change of the editor's document reached; a change made by code
// (showing a text) is forgotten when the text is shown.
class StoredTextEdits : public QObject {
    Q_OBJECT
public:
    explicit StoredTextEdits(QPlainTextEdit& edit);

    // Fills the editor with the stored text; its text handlers do not run.
    void show(const std::string& stored);
    // The stored text with the edits made since the last show or take; the stored text itself
    // when there were none.
    std::string takeEdits(const std::string& stored);

private:
    void noteChange(int from, int added);

    static constexpr std::size_t untouched = std::numeric_limits<std::size_t>::max();

    QPlainTextEdit& edit_;
    // Units of the editor's text that no change since the last show or take reached, at its
    // start and at its end.
    std::size_t keepPrefix_ = untouched;
    std::size_t keepSuffix_ = untouched;
};

}  // namespace baudrill
