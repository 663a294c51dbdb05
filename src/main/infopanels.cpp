#include "infopanels.h"

#include <base/application.h>
#include <base/helptag.h>
#include <base/random.h>
#include <data/UDM.h>
#include <help/infocodes.h>
#include <help/infopages.h>
#include <help/pagedocument.h>
#include <help/panelpick.h>

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace main_ui {

// A button of the reflection or verse panel, its hint its caption; off until a page is picked,
// and carrying no page (Tag 0).
static QPushButton *panelButton(QWidget *panel, const char *name, const QString &caption,
                                const QRect &geometry)
{
    auto *b = new QPushButton(caption, panel);
    b->setObjectName(name);
    b->setToolTip(caption);
    b->setGeometry(geometry);
    b->setEnabled(false);
    base::setHelpTag(b, 0);
    return b;
}

static void onClick(QPushButton *b, QObject *context, std::function<void()> fn)
{
    QObject::connect(b, &QPushButton::clicked, context, [fn] { base::guarded(fn); });
}

InfoPanels::InfoPanels(std::function<void()> beforeUse) : m_beforeUse(std::move(beforeUse)) {}

void InfoPanels::buildReflection(QWidget *dica)
{
    m_labelDica = new QLabel(dica);
    m_labelDica->setObjectName("LabelDica");
    m_labelDica->setAccessibleName("Reflexão");
    m_labelDica->setTextFormat(Qt::PlainText); // stored text, never markup
    m_labelDica->setWordWrap(true);
    m_labelDica->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_labelDica->setGeometry(6, 24, 116, 190);
    base::setHelpTag(m_labelDica, 0);
    m_labelDica->installEventFilter(this);
    m_btOutraDica = panelButton(dica, "BtOutraDica", "Outra Reflexão", {6, 218, 116, 24});
    m_btLeiaMais = panelButton(dica, "BtLeiaMais", "Leia mais...", {6, 248, 116, 24});
    onClick(m_btOutraDica, this, [this] { BtOutraDicaClick(); });
    onClick(m_btLeiaMais, this, [this] { openPanelPage(m_btLeiaMais); });
}

void InfoPanels::buildVerse(QWidget *palavra)
{
    // The verse picture; a verse without a picture shows its title instead.
    m_image1 = new QLabel(palavra);
    m_image1->setObjectName("Image1");
    m_image1->setAccessibleName("Versículo");
    m_image1->setGeometry(10, 8, 600, 90);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setWordWrap(true);
    m_image1->setTextFormat(Qt::PlainText);
    base::setHelpTag(m_image1, 0);
    m_image1->installEventFilter(this);
    m_btOutroVersiculo =
        panelButton(palavra, "BtOutroVersiculo", "Outro Versículo", {640, 20, 120, 26});
    m_btLerVersiculo =
        panelButton(palavra, "BtLerVersiculo", "Leia o Contexto", {640, 56, 120, 26});
    onClick(m_btOutroVersiculo, this, [this] { BtOutroVersiculoClick(); });
    onClick(m_btLerVersiculo, this, [this] { openPanelPage(m_btLerVersiculo); });
}

namespace {

// Shows the page a panel picked, or nothing; the panel's controls take its code.
struct PanelPick
{
    std::optional<help::InfoPage> page;
    int candidates = 0;
};

PanelPick pickPanelPage(data::TDM &dm, int tipo, qlonglong current)
{
    if (!dm.tbInfo().isActive())
        return {};
    const QList<qlonglong> codes = help::pageCodes(dm.infoDb(), dm.tbInfo(), tipo);
    const qlonglong code = help::pickAnother(codes, current, base::randomBelow);
    PanelPick pick;
    pick.candidates = int(codes.size());
    if (code)
        pick.page = help::readPage(dm.infoDb(), dm.tbInfo(), code);
    return pick;
}

void setTag(std::initializer_list<QWidget *> controls, qlonglong code)
{
    for (QWidget *w : controls)
        base::setHelpTag(w, int(code));
}

} // namespace

void InfoPanels::BtOutraDicaClick()
{
    m_beforeUse();
    const PanelPick pick = pickPanelPage(*m_dm, help::KindReflection, base::helpTag(m_labelDica));
    m_labelDica->setText(pick.page ? pick.page->dica : QString());
    // A screen reader hears the panel's name, then the text of the page it shows.
    m_labelDica->setAccessibleDescription(pick.page ? help::plainText(pick.page->texto)
                                                    : QString());
    setTag({m_labelDica, m_btLeiaMais}, pick.page ? pick.page->codigo : 0);
    // With a single reflection there is no other one to show.
    m_btOutraDica->setEnabled(pick.candidates > 1);
    m_btLeiaMais->setEnabled(bool(pick.page));
}

void InfoPanels::BtOutroVersiculoClick()
{
    m_beforeUse();
    const PanelPick pick = pickPanelPage(*m_dm, help::KindVerse, base::helpTag(m_image1));
    QPixmap picture;
    if (pick.page && !pick.page->imagem.isEmpty())
        picture.loadFromData(pick.page->imagem);
    if (!picture.isNull()) {
        // A picture larger than the panel is fitted to the panel's pixels on this screen (a
        // screen scaled to 200 % has twice as many), so it stays sharp at any scale.
        const qreal dpr = m_image1->devicePixelRatioF();
        if (picture.width() > m_image1->width() * dpr ||
            picture.height() > m_image1->height() * dpr)
            picture = picture.scaled(m_image1->size() * dpr, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
        // Shown no larger than the panel: a picture with more pixels than the panel shows them
        // as the screen's finer pixels.
        picture.setDevicePixelRatio(
            std::max({1.0, picture.width() / qreal(std::max(1, m_image1->width())),
                      picture.height() / qreal(std::max(1, m_image1->height()))}));
        m_image1->setPixmap(picture);
    } else {
        m_image1->setText(pick.page ? pick.page->titulo : QString());
    }
    // The picture's words reach a screen reader as the page's text.
    m_image1->setAccessibleDescription(pick.page ? help::plainText(pick.page->texto) : QString());
    setTag({m_image1, m_btLerVersiculo}, pick.page ? pick.page->codigo : 0);
    m_btOutroVersiculo->setEnabled(pick.candidates > 1);
    m_btLerVersiculo->setEnabled(bool(pick.page));
}

void InfoPanels::openPanelPage(const QWidget *tagged)
{
    m_beforeUse();
    if (const int code = base::helpTag(tagged); code > 0)
        base::openHelp(code);
}

bool InfoPanels::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_labelDica || watched == m_image1) &&
        event->type() == QEvent::MouseButtonDblClick) {
        base::guarded([this, watched] { openPanelPage(static_cast<QWidget *>(watched)); });
        return true;
    }
    return false;
}

} // namespace main_ui
