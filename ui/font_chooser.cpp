#include "font_chooser.h"

#include "return_key.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QStringListModel>

#include <climits>
#include <cstdlib>

namespace trasa {

namespace {

// Qt names a family that several foundries provide "Family [foundry]".
QString withoutFoundry(QString family) {
    static const QRegularExpression foundry(QStringLiteral(R"( \[[^\]]*\]$)"));
    return family.remove(foundry);
}

bool slanted(const QFont& font) {
    return font.style() != QFont::StyleNormal;
}

// Fonts seldom tell their width but in the style's name.
bool narrowOrWide(const QFont& font) {
    static const QRegularExpression words(
        QStringLiteral("Condensed|Narrow|Compressed|Expanded|Wide"),
        QRegularExpression::CaseInsensitiveOption);
    return font.styleName().contains(words) ||
           (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched);
}

// The style of `family` nearest to that of `like`: the same slant (italic or oblique or none)
// first, then the same width, then the nearest weight.
QString closestStyle(const QString& family, const QFont& like) {
    QString best;
    int bestDistance = INT_MAX;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont font = QFontDatabase::font(family, style, 12);
        const int distance = (slanted(font) == slanted(like) ? 0 : 1'000'000) +
                             (narrowOrWide(font) == narrowOrWide(like) ? 0 : 1000) +
                             std::abs(font.weight() - like.weight());
        if (distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

// The font as the family that actually draws it, in that family's own name for its style: the
// chooser lists only installed families and would open a missing one as some unrelated default.
QFont drawnAs(const QFont& font) {
    QFont drawn = font;
    drawn.setFamily(withoutFoundry(QFontInfo(font).family()));
    if (!QFontDatabase::styles(drawn.family()).contains(font.styleName()))
        drawn.setStyleName(closestStyle(drawn.family(), font));
    return drawn;
}

// The chooser's lists of families, styles and sizes, in that order.
QList<QListView*> lists(const QFontDialog& chooser) {
    const QList<QListView*> found = chooser.findChildren<QListView*>();
    return found.size() == 3 ? found : QList<QListView*>();
}

void selectRow(QListView& view, const QString& text) {
    const QModelIndexList rows =
        view.model()->match(view.model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    if (!rows.isEmpty() && view.currentIndex() != rows.first())
        view.setCurrentIndex(rows.first());
}

} // namespace

FontChooser::FontChooser(const QFont& font, QWidget* parent)
    : QFontDialog(drawnAs(font), parent), last_(currentFont()) {
    setWindowFlags(Qt::Widget);
    setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    listFamiliesOnce();
    connect(this, &QFontDialog::currentFontChanged, this, &FontChooser::keepStyle);
    // A change of the writing system lists the families anew.
    if (auto* writingSystems = findChild<QComboBox*>())
        connect(writingSystems, &QComboBox::currentIndexChanged, this,
                &FontChooser::listFamiliesOnce);
}

void FontChooser::setCurrentFont(const QFont& font) {
    settingFont_ = true;
    QFontDialog::setCurrentFont(drawnAs(font));
    listFamiliesOnce();
    settingFont_ = false;
    last_ = currentFont();
}

void FontChooser::keyPressEvent(QKeyEvent* event) {
    // Qt's chooser takes the keys its fields leave for itself, so that they would reach no
    // button of a dialog around it.
    if (isReturnPress(*event)) {
        accept();
        return;
    }
    QFontDialog::keyPressEvent(event);
}

void FontChooser::setSampleColour(const QColor& colour) {
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!qobject_cast<QGroupBox*>(edit->parentWidget()))
            continue;
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, colour);
        edit->setPalette(palette);
    }
}

void FontChooser::listFamiliesOnce() {
    const QList<QListView*> views = lists(*this);
    auto* model = views.isEmpty() ? nullptr : qobject_cast<QStringListModel*>(views[0]->model());
    if (!model)
        return;
    const QString current = withoutFoundry(currentFont().family());
    const QString style = currentFont().styleName();
    QStringList names;
    for (const QString& name : model->stringList()) {
        const QString plain = withoutFoundry(name);
        if (!names.contains(plain))
            names << plain;
    }
    if (names == model->stringList())
        return;
    model->setStringList(names);
    selectRow(*views[0], current);
    selectRow(*views[1], style);
}

void FontChooser::keepStyle(const QFont& font) {
    const QFont previous = last_;
    last_ = font;
    const QList<QListView*> views = lists(*this);
    if (settingFont_ || views.isEmpty() || font.family() == previous.family())
        return;
    selectRow(*views[1], closestStyle(font.family(), previous));
}

} // namespace trasa
