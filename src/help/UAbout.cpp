/*
 * Builds the modal "about" dialog: a header with a logo and the product line, four read-only HTML
 * pages in tabs, and a footer with a verse and a close button. The page texts come from free
 * functions in the unnamed namespace; only the license page depends on input, the data folder
 * passed in. The page argument selects the opening tab, and showEvent places the dialog next to
 * the main window each time it is shown.
 */
#include "UAbout.h"

#include "helppictures.h"
#include "helpwidgets.h"

#include <base/csvwriter.h>
#include <base/mensagem.h>

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace help {

namespace {

// The web address is appended from base::productWebAddress, so the page text holds no address of
// its own.
QString sobreText()
{
    return "<h3>Quorvila :: Finanças Pessoais</h3>"
           "<p><b>Versão 1.0</b></p>"
           "<p>O Quorvila é um software livre e gratuito de finanças pessoais feito para as "
           "famílias "
           "brasileiras. Com ele você registra as receitas e as despesas da casa em lançamentos "
           "de partidas dobradas, acompanha os saldos do mês e de hoje, tira balancetes e "
           "extratos, planeja o orçamento, mantém a lista dos seus bens, simula empréstimos e "
           "investimentos e importa extratos bancários no formato OFX.</p>"
           "<p>Vários membros da família podem usar o programa no mesmo computador, cada um com "
           "os seus próprios dados, protegidos por senha se quiserem.</p>"
           "<p>Além das contas, o Quorvila traz textos de ajuda para cada janela, reflexões "
           "curtas sobre o dinheiro e estudos sobre os princípios bíblicos de finanças.</p>"
           "<p>Feito pela Equipe Quorvila (contato@quorvila.com.br) e distribuído como "
           "software livre sob a Licença Pública Geral GNU, versão 3 ou posterior: veja a "
           "página Licença de Uso.</p>"
           "<p>Página do programa na internet: <b>" +
           base::productWebAddress() + "</b></p>";
}

// Where the data are: the folder this run uses when it is known; otherwise the three places the
// program may keep them.
QString dataPlaceText(const QString &dataDir)
{
    // The folder is given native separators and HTML-escaped because it goes into rich text, where
    // a "<" or "&" in a path would otherwise be read as markup.
    if (!dataDir.isEmpty())
        return "na pasta <b>" + QDir::toNativeSeparators(dataDir).toHtmlEscaped() + "</b>";
    // With no folder known, the page describes each place the data can be kept instead.
    return "na pasta \"Dados\" ao lado do programa, numa cópia portátil (num pen drive, por "
           "exemplo); no programa instalado, na pasta de dados de cada usuário (em geral "
           "~/.local/share/Quorvila/Dados); ou na pasta indicada ao iniciá-lo com a opção "
           "--dados";
}

// Whichever branch dataPlaceText takes, its text sits mid-sentence, between a comma and the full
// stop that follows.
QString licencaText(const QString &dataDir)
{
    return "<h3>Licença de Uso</h3>"
           "<p>O Quorvila :: Finanças Pessoais é software livre: você pode usá-lo em quantos "
           "computadores quiser, redistribuí-lo e modificá-lo sob os termos da Licença Pública "
           "Geral GNU (GNU GPL), conforme publicada pela Free Software Foundation, na versão 3 "
           "da Licença ou, a seu critério, em qualquer versão posterior.</p>"
           "<p>O programa é distribuído na esperança de que seja útil, mas SEM NENHUMA "
           "GARANTIA, nem mesmo a garantia implícita de COMERCIALIZAÇÃO ou de ADEQUAÇÃO A UM "
           "FIM ESPECÍFICO. Veja a Licença Pública Geral GNU para mais detalhes. Você deve ter "
           "recebido uma cópia dela junto com o programa; se não, veja "
           "https://www.gnu.org/licenses/.</p>"
           "<p>Copyright © 2026 Equipe Quorvila &lt;contato@quorvila.com.br&gt;.</p>"
           "<p>Os dados que você registra ficam apenas no seu computador, " +
           dataPlaceText(dataDir) +
           ". Você é o responsável por eles: confira os lançamentos, guarde as "
           "senhas com cuidado e faça cópias de segurança (Backup) com frequência, guardando-as "
           "fora do computador, num pen drive ou em outro disco.</p>"
           "<p>Os cálculos financeiros e os textos do programa servem de apoio às suas "
           "decisões e não substituem a orientação de um profissional.</p>";
}

// Like the first page, it ends with the address from base::productWebAddress.
QString apoiarText()
{
    return "<h3>Como Você pode Apoiar!</h3>"
           "<p>O Quorvila é gratuito e continua a melhorar com a ajuda de quem o usa. Você pode "
           "apoiar o projeto de várias maneiras:</p>"
           "<ul>"
           "<li><b>Conte aos outros.</b> Indique o programa a parentes, amigos, colegas de "
           "trabalho e à sua igreja ou comunidade. Muitas famílias ainda não controlam os seus "
           "gastos por falta de uma ferramenta simples.</li>"
           "<li><b>Informe erros.</b> Se algo não funcionar como esperado, escreva-nos contando "
           "o que você fez, o que aconteceu e a mensagem que apareceu na tela.</li>"
           "<li><b>Sugira melhorias.</b> Diga o que falta, o que é difícil de entender e o que "
           "poderia ficar mais prático no dia a dia.</li>"
           "<li><b>Ensine.</b> Ajude quem está começando a organizar as finanças: os textos de "
           "Educação Financeira podem ser copiados e usados em estudos e cursos.</li>"
           "</ul>"
           "<p>O contato está na página do programa: <b>" +
           base::productWebAddress() + "</b></p>";
}

// The donation page gives no details of its own and points only to the program's web address.
QString doacaoText()
{
    return "<h3>Faça uma Doação!</h3>"
           "<p>O Quorvila é oferecido sem custo e assim continuará. Se o programa tem sido útil "
           "para a sua família e você deseja contribuir para que ele continue sendo mantido e "
           "melhorado, a sua doação é muito bem-vinda.</p>"
           "<p>Qualquer valor ajuda a cobrir os custos da página na internet, dos testes e do "
           "desenvolvimento de novas versões.</p>"
           "<p>As formas de doação e os dados para a contribuição estão publicados somente na "
           "página oficial do programa: <b>" +
           base::productWebAddress() +
           "</b>. Desconfie de pedidos de dinheiro feitos em nome do Quorvila por outros "
           "meios.</p>"
           "<p>Muito obrigado pelo seu apoio!</p>";
}

} // namespace

// page picks the opening tab, and dataDir only affects the license text.
TFormAbout::TFormAbout(int page, QWidget *parent, const QString &dataDir) : QDialog(parent)
{
    setObjectName("TFormAbout");
    setWindowTitle("Sobre...");
    setWindowModality(Qt::WindowModal);
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *logo = new QLabel;
    logo->setObjectName("ImageLogo");
    // The logo pixmap is requested at size 56 through picture().
    logo->setPixmap(picture(Picture::Logo, 56));
    header->addWidget(logo);
    auto *name = new QLabel("<span style='font-size:16pt; font-weight:bold; color:#437043;'>"
                            "Quorvila :: Finanças Pessoais</span><br>"
                            "Software Gratuito de Finanças Pessoais - Versão 1.0");
    name->setObjectName("LabelProduto");
    header->addWidget(name, 1);
    layout->addLayout(header);

    // m_pages must exist before the addPage calls below, since each one adds its tab to it.
    m_pages = new QTabWidget;
    m_pages->setObjectName("PageControl1");
    layout->addWidget(m_pages, 1);
    // The call order fixes the tab indices 0 to 3 that page refers to.
    addPage("MemoSobre", "Sobre...", sobreText());
    addPage("MemoLicenca", "Licença de Uso", licencaText(dataDir));
    addPage("MemoApoiar", "Como Apoiar!", apoiarText());
    addPage("MemoDoacao", "Faça uma Doação!", doacaoText());
    // With four tabs, a page of 4 or -1 fails the range check and opens tab 0.
    m_pages->setCurrentIndex(page >= 0 && page < m_pages->count() ? page : 0);

    // addFooterVerse returns the footer row, so the close button is placed after the verse.
    QHBoxLayout *footer = addFooterVerse(layout, "\"A pessoa traça os seus planos no "
                                                 "coração, mas é o Senhor quem guia cada "
                                                 "passo dela\". Pv 16:9");
    auto *fechar = new QPushButton("Fechar");
    fechar->setObjectName("BtFechar");
    // Without autoDefault, the button doesn't become the default just by taking focus.
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(fechar);
    // The size is fixed at 560 by 440, so the pages scroll rather than the dialog growing.
    setFixedSize(560, 440);
}

// Each page gets an object name, so it can be found by name, and uses the tab caption as its
// accessible name; makeReadOnlyText keeps the text from being edited.
void TFormAbout::addPage(const char *name, const QString &caption, const QString &html)
{
    auto *text = new QTextEdit;
    text->setObjectName(name);
    text->setAccessibleName(caption);
    text->setHtml(html);
    makeReadOnlyText(text);
    m_pages->addTab(text, caption);
}

// The base class runs first. The dialog is then placed relative to the main window with the offset
// (68, -5) on every show, not only the first.
void TFormAbout::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    base::placeDialog(this, base::mainWindow(), QPoint(68, -5));
}

} // namespace help
