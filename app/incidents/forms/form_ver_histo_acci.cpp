/*
 * Shows one history record at a time out of a fixed list of codes. The constructor only builds
 * empty pages, grids and the navigator; nothing is read until FormShow calls Pintar. Mover changes
 * indice_ and calls Pintar again, which reads the record at that position into datos_ and refills
 * all the pages from it. Changing tabs therefore reads nothing, and codigos_ with indice_ is the
 * whole navigation state.
 */
#include "app/incidents/forms/form_ver_histo_acci.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"

namespace incidencias {
namespace {

// A page of fields, read-only, rebuilt for each record.
void LlenarCamposHistoAcci(QWidget* pagina, const std::vector<TCampoVisto>& campos) {
  // The cast is not tested: pagina must come from PaginaCamposHistoAcci, which gives it a
  // QFormLayout. removeRow also deletes the label and control of the row, so the controls of
  // earlier records do not pile up.
  auto* forma = qobject_cast<QFormLayout*>(pagina->layout());
  while (forma->rowCount() > 0) forma->removeRow(0);
  for (const TCampoVisto& c : campos) {
    QWidget* control = nullptr;
    if (c.memo) {
      auto* memo = new QPlainTextEdit(c.valor);
      memo->setReadOnly(true);
      memo->setMaximumHeight(70);
      control = memo;
    } else {
      auto* edit = new QLineEdit(c.valor);
      edit->setReadOnly(true);
      control = edit;
    }
    // The name is built from the field, so a control can be found by it: a campo of FECHA gives
    // EditFECHA.
    control->setObjectName("Edit" + c.campo);
    forma->addRow(c.titulo, control);
  }
}

QWidget* PaginaCamposHistoAcci(const char* nombre) {
  auto* hoja = new QWidget;
  hoja->setObjectName(nombre);
  new QFormLayout(hoja);
  return hoja;
}

QWidget* DesplazableHistoAcci(QWidget* contenido) {
  auto* area = new QScrollArea;
  area->setWidget(contenido);
  // Lets the content follow the width of the area and grow as rows are added after this call;
  // otherwise it would keep its own size.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

}  // namespace

TFormVerDatosHistoAcci::TFormVerDatosHistoAcci(const calc::CalcContext& ctx, std::vector<int> codigos, int actual,
                                               QWidget* owner)
    : tFormBase(owner), ctx_(ctx), codigos_(std::move(codigos)) {
  setObjectName("FormVerDatosHistoAcci");
  setWindowTitle("Histórico de Accidentes");
  resize(860, 600);
  // If actual is not in the list, indice_ keeps its 0 and the first record shows. With a repeated
  // code the last match wins, since the loop does not stop.
  for (std::size_t i = 0; i < codigos_.size(); ++i) {
    if (codigos_[i] == actual) indice_ = static_cast<int>(i);
  }
  auto* raiz = new QVBoxLayout(this);
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName("PcAccidentes");
  auto* hoja_propio = new QWidget;
  auto* capa_propio = new QVBoxLayout(hoja_propio);
  propio_ = PaginaCamposHistoAcci("PnlPropio");
  capa_propio->addWidget(propio_);
  auto* fotos = new QHBoxLayout;
  for (int i = 0; i < kImagenesAccidente; ++i) {
    auto* l = new QLabel;
    // Names count from 1 and the array from 0: Imagen1 is imagenes_[0].
    l->setObjectName(QStringLiteral("Imagen%1").arg(i + 1));
    l->setFixedSize(120, 90);
    l->setFrameShape(QFrame::Box);
    l->setScaledContents(true);
    imagenes_[static_cast<std::size_t>(i)] = l;
    fotos->addWidget(l);
  }
  fotos->addStretch();
  capa_propio->addLayout(fotos);
  paginas_->addTab(DesplazableHistoAcci(hoja_propio), "Vehículo Propio");
  contrario_ = PaginaCamposHistoAcci("PnlContrario");
  paginas_->addTab(DesplazableHistoAcci(contrario_), "Vehículo Contrario");
  const char* const nombres[] = {"GridHistoHorRepAcci", "GridHistoRepuAcci", "GridHistoRepExtAcci"};
  const char* const titulos[] = {"Mano de Obra", "Materiales", "Trabajos Extermos"};
  for (std::size_t i = 0; i < 3; ++i) {
    lineas_[i] = new QTableWidget;
    lineas_[i]->setObjectName(nombres[i]);
    paginas_->addTab(lineas_[i], titulos[i]);
  }
  raiz->addWidget(paginas_, 1);
  navegador_ = new QWidget(this);
  navegador_->setObjectName("DBNavigator4");
  auto* nav = new QHBoxLayout(navegador_);
  nav->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, int> pasos[] = {
      {"Primer Registro", -2}, {"Registro Anterior", -1}, {"Registro Siguiente", 1}, {"Ultimo Registro", 2}};
  const char* const flechas[] = {"|<", "<", ">", ">|"};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* b = new QToolButton(navegador_);
    // Pintar finds the buttons by these names and uses the result untested, so a name changed here
    // must change there too.
    b->setObjectName(QStringLiteral("BtnNavegador%1").arg(i + 1));
    b->setText(flechas[i]);
    b->setToolTip(pasos[i].first);
    // Copied for the lambda, because pasos is local to the constructor and is gone by the time a
    // button is clicked.
    const int paso = pasos[i].second;
    connect(b, &QToolButton::clicked, this, [this, paso] { Mover(paso); });
    nav->addWidget(b);
  }
  nav->addStretch();
  auto* pie = new QHBoxLayout;
  pie->addWidget(navegador_, 1);
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BtnCancelar");
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  pie->addWidget(cancelar);
  raiz->addLayout(pie);
  // The navigator belongs to the first page.
  connect(paginas_, &QTabWidget::currentChanged, navegador_, [this](int p) { navegador_->setVisible(p == 0); });
}

void TFormVerDatosHistoAcci::FormShow() {
  paginas_->setCurrentIndex(0);
  // Set by hand because currentChanged is not emitted when the first page was already the current
  // one.
  navegador_->setVisible(true);
  Pintar();
}

void TFormVerDatosHistoAcci::Mover(int paso) {
  if (codigos_.empty()) return;
  const int ultimo = static_cast<int>(codigos_.size()) - 1;
  if (paso == -2) indice_ = 0;
  if (paso == 2) indice_ = ultimo;
  // The clamp makes a step past either end stay put: with 5 records, +1 at index 4 gives clamp(5,
  // 0, 4) = 4.
  if (paso == -1 || paso == 1) indice_ = std::clamp(indice_ + paso, 0, ultimo);
  Pintar();
}

void TFormVerDatosHistoAcci::Pintar() {
  // An empty list leaves no element to index, so code 0 is read instead.
  const int codigo = codigos_.empty() ? 0 : codigos_[static_cast<std::size_t>(indice_)];
  datos_ = LeerHistoAccidente(ctx_, codigo);
  LlenarCamposHistoAcci(propio_, datos_.propio);
  LlenarCamposHistoAcci(contrario_, datos_.contrario);
  for (std::size_t i = 0; i < imagenes_.size(); ++i) {
    const QString fichero = ImagenVistaHisto(datos_.imagenes[i]);
    // A null pixmap clears the label; without it the picture of the previous record would stay on
    // screen.
    imagenes_[i]->setPixmap(fichero.isEmpty() ? QPixmap() : QPixmap(fichero));
  }
  const TLineasVistas* lineas[] = {&datos_.mano_obra, &datos_.materiales, &datos_.externos};
  for (std::size_t i = 0; i < 3; ++i) {
    QTableWidget& grid = *lineas_[i];
    app::lists::PrepararRejillaLineas(grid, lineas[i]->titulos);
    // The grids are reused from record to record, so the old rows go before the new ones are
    // added.
    app::lists::VaciarRejillaLineas(grid);
    for (const QStringList& fila : lineas[i]->filas) app::lists::AnadirFilaLinea(grid, 0, fila);
  }
  // The size is cast before subtracting, so an empty list gives -1 and not a huge unsigned number.
  // Then 0 > 0 and 0 < -1 are both false and the four buttons are disabled, as they are with a
  // single record.
  const int ultimo = static_cast<int>(codigos_.size()) - 1;
  findChild<QToolButton*>("BtnNavegador1")->setEnabled(indice_ > 0);
  findChild<QToolButton*>("BtnNavegador2")->setEnabled(indice_ > 0);
  findChild<QToolButton*>("BtnNavegador3")->setEnabled(indice_ < ultimo);
  findChild<QToolButton*>("BtnNavegador4")->setEnabled(indice_ < ultimo);
}

}  // namespace incidencias
