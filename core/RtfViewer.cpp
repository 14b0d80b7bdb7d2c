#include "core/RtfViewer.h"

#include "platform/MessageService.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

#include <set>
#include <vector>

namespace vexta {

namespace {

// A rules document is some hundred KB; a larger one is no document to lay out in the window.
constexpr qint64 kMaxDocumentBytes = qint64(32) << 20;

struct CharState {
    bool bold = false, italic = false, underline = false, skip = false;
    int ucSkip = 1;
};

const std::set<QByteArray>& SkippedDestinations()
{
    static const std::set<QByteArray> names = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer", "headerl",
        "headerr", "footerl", "footerr", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "filetbl",
        "revtbl", "mmathPr", "fldinst", "footnote", "bkmkstart", "bkmkend", "pgdsctbl", "nonshppict"};
    return names;
}

class Converter {
public:
    explicit Converter(const QByteArray& rtf) : in_(rtf) {}

    QString Run()
    {
        stack_.push_back({});
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                stack_.push_back(stack_.back());
                ++pos_;
                groupStart_ = true;
                continue;
            }
            const bool atGroupStart = groupStart_;
            groupStart_ = false;
            if (c == '}') {
                if (stack_.size() > 1)
                    stack_.pop_back();
                ++pos_;
            } else if (c == '\\') {
                ControlWord(atGroupStart);
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                Text(QString(QChar::fromLatin1(c)));
                ++pos_;
            }
        }
        Flush();
        out_ += "</p>";
        return "<html><body><p>" + out_ + "</body></html>";
    }

private:
    CharState& St() { return stack_.back(); }

    void Text(const QString& s)
    {
        if (St().skip)
            return;
        const CharState& st = St();
        if (!runOpen_ || st.bold != run_.bold || st.italic != run_.italic || st.underline != run_.underline) {
            Flush();
            run_ = st;
            runOpen_ = true;
        }
        run_text_ += s;
    }

    void Flush()
    {
        if (!runOpen_ || run_text_.isEmpty()) {
            run_text_.clear();
            return;
        }
        QString style;
        if (run_.bold)
            style += "font-weight:bold;";
        if (run_.italic)
            style += "font-style:italic;";
        if (run_.underline)
            style += "text-decoration:underline;";
        QString escaped = run_text_.toHtmlEscaped();
        escaped.replace('\t', "&#9;");
        escaped.replace('\x01', "<br>");
        out_ += style.isEmpty() ? escaped : "<span style=\"" + style + "\">" + escaped + "</span>";
        run_text_.clear();
    }

    void Paragraph()
    {
        if (St().skip)
            return;
        Flush();
        out_ += "</p><p>";
    }

    void SkipFollowing(int count)
    {
        // After \u, the substitute characters (one by default) are not shown.
        while (count > 0 && pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{' || c == '}')
                break;
            if (c == '\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'')
                pos_ += 4;
            else if (c == '\\')
                break;
            else
                ++pos_;
            --count;
        }
    }

    void ControlWord(bool first)
    {
        ++pos_;  // the backslash
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                Text(QString(QChar::fromLatin1(c)));
                break;
            case '~':
                Text(QString(QChar(0xA0)));
                break;
            case '_':
                Text(QString(QChar(0x2011)));
                break;
            case '*':
                St().skip = true;
                break;
            case '\'': {
                const QByteArray hex = in_.mid(pos_, 2);
                pos_ += 2;
                bool ok = false;
                const int code = hex.toInt(&ok, 16);
                if (ok) {
                    QStringDecoder cp1252("windows-1252");
                    const char ch = char(code);
                    QString s = cp1252.isValid() ? cp1252(QByteArray(&ch, 1)) : QString(QChar::fromLatin1(ch));
                    Text(s);
                }
                break;
            }
            case '\n':
            case '\r':
                Paragraph();
                break;
            default:
                break;
            }
            return;
        }
        QByteArray word;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])))
            word += in_[pos_++];
        bool hasParam = false;
        int param = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        QByteArray digits;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])))
            digits += in_[pos_++];
        if (!digits.isEmpty()) {
            hasParam = true;
            param = digits.toInt() * (negative ? -1 : 1);
        }
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;

        if (first && SkippedDestinations().count(word)) {
            St().skip = true;
            return;
        }
        const bool on = !hasParam || param != 0;
        if (word == "par" || word == "sect") {
            Paragraph();
        } else if (word == "line") {
            Text(QString(QChar('\x01')));
        } else if (word == "tab") {
            Text("\t");
        } else if (word == "b") {
            St().bold = on;
        } else if (word == "i") {
            St().italic = on;
        } else if (word == "ul") {
            St().underline = on;
        } else if (word == "ulnone") {
            St().underline = false;
        } else if (word == "plain") {
            St().bold = St().italic = St().underline = false;
        } else if (word == "uc") {
            St().ucSkip = param;
        } else if (word == "u") {
            Text(QString(QChar(ushort(param < 0 ? param + 65536 : param))));
            SkipFollowing(St().ucSkip);
        } else if (word == "lquote") {
            Text(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            Text(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            Text(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            Text(QString(QChar(0x201D)));
        } else if (word == "bullet") {
            Text(QString(QChar(0x2022)));
        } else if (word == "endash") {
            Text(QString(QChar(0x2013)));
        } else if (word == "emdash") {
            Text(QString(QChar(0x2014)));
        }
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    std::vector<CharState> stack_;
    bool groupStart_ = false;
    CharState run_;
    bool runOpen_ = false;
    QString run_text_;
    QString out_;
};

}  // namespace

QString TRtfViewer::RtfToHtml(const QByteArray& rtf)
{
    return Converter(rtf).Run();
}

TRtfViewer::TRtfViewer(QWidget* parent) : QDialog(parent), view_(new QTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    view_->setReadOnly(true);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(view_);
    resize(700, 520);
}

void TRtfViewer::ShowFile(const QString& fileName)
{
    view_->clear();
    TUserFile file(fileName);
    if (!file.Open(kMaxDocumentBytes)) {
        ShowError(file.Missing() ? "Cannot find " + fileName : file.Problem());
        return;
    }
    const QByteArray data = file.readAll();
    if (const QString failed = file.ReadProblem(); !failed.isEmpty()) {
        ShowError(failed);
        return;
    }
    if (data.trimmed().startsWith("{\\rtf"))
        view_->setHtml(RtfToHtml(data));
    else
        view_->setPlainText(QString::fromUtf8(data));
    setWindowTitle(QFileInfo(fileName).fileName());
    show();
    raise();
}

}  // namespace vexta
