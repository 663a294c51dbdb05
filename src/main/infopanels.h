// The main window's two panels over the information base: the reflection in the left column and
// the verse under the pages. Each shows a page of its kind picked at random, keeps that page's
// code in the "Tag" property of its label and its "read" button (0 before the first pick and
// while the kind has no page), picks another page on its "other" button and opens the page shown
// on its "read" button or a double click on the label.
#pragma once

#include <QObject>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace data {
class TDM;
}

namespace main_ui {

class InfoPanels : public QObject
{
public:
    // `beforeUse` runs before a panel picks or opens a page (the window hides its find panels).
    explicit InfoPanels(std::function<void()> beforeUse);

    // The reflection's label and buttons under the title of frame `dica`; the verse's picture
    // and buttons in frame `palavra`.
    void buildReflection(QWidget *dica);
    void buildVerse(QWidget *palavra);
    // Where the pages are read; the panels pick nothing before this.
    void setDataModule(data::TDM *dm) { m_dm = dm; }

    // Pick another page of the kind and show it; a failure to read the information base throws.
    void BtOutraDicaClick();
    void BtOutroVersiculoClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openPanelPage(const QWidget *tagged);

    std::function<void()> m_beforeUse;
    data::TDM *m_dm = nullptr;
    QLabel *m_labelDica = nullptr, *m_image1 = nullptr;
    QPushButton *m_btOutraDica = nullptr, *m_btLeiaMais = nullptr, *m_btOutroVersiculo = nullptr,
                *m_btLerVersiculo = nullptr;
};

} // namespace main_ui
