/*
 * Builds the cost per kilometre and hour window and passes its events to pantalla_, which holds
 * the rows, the limit date, the totals and the position in the vehicle list. A change of date or
 * vehicle calls pantalla_ inside EjecutarProtegido and then Pintar, which copies the resulting
 * state back to the labels and buttons. The grid reads pantalla_'s table through fuente_, so
 * Pintar does not touch its rows. FormShow must load pantalla_ before the date box is filled, as
 * the restored date comes from there.
 */
#include "app/vehreports/forms/form_gasto_km.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"
#include "engine/sql/datasets/data_source.h"
#include "platform/binding/db_navigator.h"
#include "platform/grid/db_grid.h"
#include "platform/grid/header_titles.h"

namespace vehreports {

namespace {

// The position in this array is the value cast to TMovimiento, both for the click and in Pintar,
// so the entries must keep the order of that enum.
constexpr std::array<platform::binding::TNavigatorLook, 4> kNavegadorGastoKm = {{
    {"BtnPrimero", "Primer Registro"},
    {"BtnAnterior", "Registro Anterior"},
    {"BtnSiguiente", "Registro Siguiente"},
    {"BtnUltimo", "Ultimo Registro"},
}};

QToolButton* BotonGastoKm(QWidget* padre, const char* nombre, const char* texto, const char* pista) {
  auto* b = new QToolButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setText(QString::fromUtf8(texto));
  b->setToolTip(QString::fromUtf8(pista));
  return b;
}

}  // namespace

void MostrarListaGastoKm(const platform::report::PreparedReport& informe) {
  common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Gasto Kilómetro/Hora"));
}

// pantalla_ keeps the address of progreso_, so progreso_ has to stay declared before it in the
// class: it is then built first and destroyed last.
TFormGastoKm::TFormGastoKm(const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme& pagina,
                           QWidget* owner)
    : common::tFormBase(owner), pantalla_(ctx, pagina, &progreso_) {
  setObjectName(QStringLiteral("FormGastoKm"));
  setWindowTitle(QStringLiteral("Controles de Vehículos"));
  setMinimumSize(560, 420);
  auto* raiz = new QVBoxLayout(this);
  PnlNumReg = kit::CrearBarra<TFormGastoKm>(this, raiz, "PnlNumReg", {});
  // Relies on CrearBarra having added the bar to raiz as its first item, and as a layout: the
  // controls below are inserted into it.
  auto* barra = qobject_cast<QBoxLayout*>(raiz->itemAt(0)->layout());

  auto* navegador = new QWidget(this);
  navegador->setObjectName(QStringLiteral("DBNavigator"));
  Navegador = platform::binding::NavigatorButtons(*navegador, kNavegadorGastoKm, [this](int i) {
    NavegadorClick(static_cast<TPantallaGastoKm::TMovimiento>(i));
  });
  BtnImprimir = BotonGastoKm(this, "BtnImprimir", "Imprimir", "Imprimir");
  connect(BtnImprimir, &QToolButton::clicked, this, [this] {
    kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { AccionVehiSele(); }},
                                {QStringLiteral("Todos los Vehículos"), [this] { AccionTodosVehi(); }}});
  });
  // The key goes through the button's click(), which does nothing on a disabled button, so Insert
  // prints only when Pintar has left BtnImprimir enabled.
  auto* imprimir = new QShortcut(QKeySequence(Qt::Key_Insert), this);
  connect(imprimir, &QShortcut::activated, BtnImprimir, &QToolButton::click);
  auto* lbl_al = new QLabel(QStringLiteral("  Hasta "), this);
  lbl_al->setObjectName(QStringLiteral("LblAl"));
  MeAl = new QLineEdit(this);
  MeAl->setObjectName(QStringLiteral("MeAl"));
  MeAl->setInputMask(QStringLiteral("99/99/9999;_"));
  MeAl->setMaxLength(10);
  // Measured on eleven characters, one more than a full date, plus 12 pixels for the frame.
  MeAl->setFixedWidth(MeAl->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  BtnAl = new common::tBotonFecha(this);
  BtnAl->setObjectName(QStringLiteral("BtnAl"));
  BtnAl->SetEditComp(MeAl);
  BtnAl->setToolTip(common::TituloSeleccionarFecha());
  BtnEliminaAl = BotonGastoKm(this, "BtnEliminaAl", "Eliminar Al", "Eliminar Al");
  connect(BtnEliminaAl, &QToolButton::clicked, this, [this] { AccionEliminaFiltroAl(); });
  QWidget* piezas[] = {navegador, BtnImprimir, lbl_al, MeAl, BtnAl, BtnEliminaAl};
  // After the count panel, before the stretch.
  int posicion = 1;
  for (QWidget* w : piezas) barra->insertWidget(posicion++, w);

  // Points at the table inside pantalla_. Declared after pantalla_ in the class, it is destroyed
  // before it.
  fuente_ = std::make_unique<engine::TDataSource>(&pantalla_.Tabla());
  GridGastoKm = new platform::grid::TDBGrid(this);
  GridGastoKm->setObjectName(QStringLiteral("GridGastoKm"));
  GridGastoKm->SetDataSource(fuente_.get());
  GridGastoKm->SetColumns({{QStringLiteral("CONCEPTO"), QStringLiteral("Concepto")},
                           {QStringLiteral("GASTO_KM"), QStringLiteral("Gasto Km.")},
                           {QStringLiteral("GASTO_HORA"), QStringLiteral("Gasto Hora")}});
  GridGastoKm->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridGastoKm->setEditTriggers(QAbstractItemView::NoEditTriggers);
  platform::grid::WidenToTitles(*GridGastoKm);
  raiz->addWidget(GridGastoKm, 1);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* totales = new QHBoxLayout(panel);
  // Adds a bold caption and a bold, right-aligned value to the panel and returns the value's
  // label, whose text Pintar sets.
  const auto total = [&](const char* rotulo, const char* nombre) {
    auto* r = new QLabel(QString::fromUtf8(rotulo), panel);
    QFont negrita = r->font();
    negrita.setBold(true);
    r->setFont(negrita);
    auto* l = new QLabel(panel);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(negrita);
    l->setMinimumWidth(70);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totales->addWidget(r);
    totales->addWidget(l);
    totales->addSpacing(20);
    return l;
  };
  LblGastoKm = total("Total Gasto X Kilómetro:", "LblGastoKm");
  LblGastoHora = total("Total Gasto X Hora:", "LblGastoHora");
  totales->addStretch();
  raiz->addWidget(panel);

  // Connected last: the handler ends in Pintar, which uses the labels, buttons and navigator
  // created above.
  connect(MeAl, &QLineEdit::textChanged, this, [this] { MeAlChange(); });
  MeAl->installEventFilter(this);
}

// Defined here because the header only declares TDataSource, and unique_ptr needs the full type to
// delete it.
TFormGastoKm::~TFormGastoKm() = default;

void TFormGastoKm::FormShow() {
  common::EjecutarProtegido([&] {
    pantalla_.Mostrar();
    return true;
  });
  {
    // The restored date computed once with the show.
    QSignalBlocker bloqueo(MeAl);
    MeAl->setText(common::TextoFecha(pantalla_.FechaAl()));
  }
  Pintar();
}

// Delete empties the whole date, not one character. It acts on the release, when the box has
// already handled the press, and returns true so that the release goes no further.
bool TFormGastoKm::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == MeAl && evento->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    AccionEliminaFiltroAl();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

void TFormGastoKm::Pintar() {
  setWindowTitle(pantalla_.Titulo());
  PnlNumReg->setText(QString::number(pantalla_.Registros()));
  LblGastoKm->setText(pantalla_.TextoGastoKm());
  LblGastoHora->setText(pantalla_.TextoGastoHora());
  BtnEliminaAl->setEnabled(pantalla_.EliminarAlHabilitado());
  // With no rows the button is disabled, and the Insert shortcut with it.
  BtnImprimir->setEnabled(pantalla_.Registros() > 0);
  for (int i = 0; i < 4; ++i)
    Navegador[static_cast<std::size_t>(i)]->setEnabled(
        pantalla_.PuedeMover(static_cast<TPantallaGastoKm::TMovimiento>(i)));
}

// Runs at each change of the text, so also on half-typed dates. displayText keeps the mask's
// blanks: after "31" it gives "31/__/____", where text() would give "31//". A result other than
// Calculada puts the focus back in the box.
void TFormGastoKm::MeAlChange() {
  common::EjecutarProtegido([&] {
    const auto cambio = pantalla_.CambiarFecha(MeAl->displayText());
    if (cambio != TPantallaGastoKm::TCambioFecha::Calculada) MeAl->setFocus();
    return true;
  });
  Pintar();
}

// With the signals blocked MeAlChange does not run, so pantalla_ still has its date afterwards:
// the caller must remove it with EliminarFecha.
void TFormGastoKm::VaciarFecha() {
  QSignalBlocker bloqueo(MeAl);
  MeAl->clear();
}

void TFormGastoKm::AccionEliminaFiltroAl() {
  VaciarFecha();
  common::EjecutarProtegido([&] {
    pantalla_.EliminarFecha();
    return true;
  });
  Pintar();
}

// Asks PuedeMover again because the method is public and can be called without going through a
// button that Pintar has disabled.
void TFormGastoKm::NavegadorClick(TPantallaGastoKm::TMovimiento m) {
  if (!pantalla_.PuedeMover(m)) return;
  common::EjecutarProtegido([&] {
    pantalla_.Mover(m);
    return true;
  });
  Pintar();
}

// An empty result opens no preview.
void TFormGastoKm::AccionVehiSele() {
  common::EjecutarProtegido([&] {
    if (auto informe = pantalla_.ImprimirVehiculo()) MostrarListaGastoKm(*informe);
    return true;
  });
}

// Repaints after the run, so the window shows the state in which pantalla_ was left.
void TFormGastoKm::AccionTodosVehi() {
  common::EjecutarProtegido([&] {
    if (auto informe = pantalla_.ImprimirTodos()) MostrarListaGastoKm(*informe);
    return true;
  });
  Pintar();
}

}  // namespace vehreports
