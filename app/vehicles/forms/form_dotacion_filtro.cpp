/*
 * Two dialogs that collect what the allotment page needs to filter its lines or renew a tool. The
 * filter dialog edits its own copy of the stored criteria: combos, article and stock choice write
 * to it as they change, while the dates are read from their boxes only on Accept. Accept also
 * drops the criteria of the side not chosen, so the copy is a finished filter only after the
 * dialog was accepted. The renewal dialog instead writes date and reason into the caller's renewal
 * object and closes only when that object accepts them.
 */
#include "app/vehicles/forms/form_dotacion_filtro.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"

namespace vehicles {
namespace {

// The object name lets findChild reach the box; the parent owns it.
QLineEdit* EditFecha(QWidget* padre, const char* nombre, const QDate& fecha) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(nombre);
  common::PrepararEditFecha(edit, true);
  common::PonerFechaEnEdit(edit, fecha);
  return edit;
}

}  // namespace

// Fills the family, tool and date controls from c_ before connecting their signals, so that
// loading them does not run the handlers that write to c_ or refresh the buttons.
TFormFiltroDotacion::TFormFiltroDotacion(const calc::CalcContext& ctx, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), c_(LeerCriteriosDotacion(ctx.estado->RutaConfigIni())) {
  setObjectName("TFormFiltroDotacion");
  setWindowTitle("Criterio de Filtrado");
  c_.existencias.clear();
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  QRadioButton* almacen_no = nullptr;
  datos->addRow(GrupoSiNo(" Artículo de Almacen ", almacen_si_, almacen_no, this));
  familia_ = new QComboBox(this);
  familia_->setObjectName("CbFamilia");
  LlenarComboCatalogo(*familia_, ctx, "GruposRepu", "GRUPO");
  ElegirEnCombo(*familia_, c_.cod_familia);
  datos->addRow("Familia", ConBoton(this, familia_, BotonEliminar(this, "Familia")));
  articulo_ = new QLineEdit(c_.cod_articulo > 0 ? c_.articulo : QString(), this);
  articulo_->setObjectName("EditArticulo");
  articulo_->setReadOnly(true);
  // A read-only box has no click signal, so eventFilter catches the mouse press and opens the
  // picker.
  articulo_->installEventFilter(this);
  btn_articulo_ = new QPushButton("...", this);
  btn_articulo_->setObjectName("BtnArticulo");
  auto* articulo = new QWidget(this);
  auto* fila_articulo = new QHBoxLayout(articulo);
  fila_articulo->setContentsMargins(0, 0, 0, 0);
  fila_articulo->addWidget(articulo_, 1);
  fila_articulo->addWidget(btn_articulo_);
  datos->addRow("Artículo", ConBoton(this, articulo, BotonEliminar(this, "Articulo")));
  auto* existencias = new QGroupBox(" Con Existencias ", this);
  existencias->setObjectName("RgExistencias");
  auto* fila_existencias = new QHBoxLayout(existencias);
  for (const char* opcion : {"SI", "NO", "TODOS"}) {
    auto* radio = new QRadioButton(opcion, existencias);
    radio->setObjectName(QStringLiteral("Existencias") + opcion);
    fila_existencias->addWidget(radio);
    // Changing the choice fires toggled on two buttons, the one switched off and the one switched
    // on; only the latter may write.
    connect(radio, &QRadioButton::toggled, this, [this, opcion](bool marcado) {
      if (marcado) c_.existencias = QString(opcion) == "TODOS" ? QString() : QString(opcion);
    });
  }
  Existencias("TODOS")->setChecked(true);
  datos->addRow(existencias);
  herramienta_ = new QComboBox(this);
  herramienta_->setObjectName("CbHerramienta");
  LlenarComboCatalogo(*herramienta_, ctx, "Herramientas", "HERRAMIENTA");
  ElegirEnCombo(*herramienta_, c_.cod_herramienta);
  datos->addRow("Articulo", ConBoton(this, herramienta_, BotonEliminar(this, "Herramienta")));
  desde_ = EditFecha(this, "EdDel", c_.desde);
  hasta_ = EditFecha(this, "EdAl", c_.hasta);
  datos->addRow("Del", FechaConBotones(this, desde_, "Del"));
  datos->addRow("Al", FechaConBotones(this, hasta_, "Al"));
  layout->addLayout(datos);
  BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
  // The side is derived from the stored codes: a family of 3 opens on SI, while a tool alone, or
  // no criterion at all, opens on NO.
  const bool si = c_.cod_familia > 0 || c_.cod_articulo > 0;
  (si ? almacen_si_ : almacen_no)->setChecked(true);
  // Called by hand because the toggled signal is connected only afterwards, so the check above did
  // not reach it.
  Almacen(si);
  connect(almacen_si_, &QRadioButton::toggled, this, &TFormFiltroDotacion::Almacen);
  connect(btn_articulo_, &QPushButton::clicked, this, &TFormFiltroDotacion::ElegirArticulo);
  connect(familia_, &QComboBox::currentIndexChanged, this, [this] {
    c_.cod_familia = familia_->currentData().toInt();
    c_.familia = c_.cod_familia > 0 ? familia_->currentText() : QString();
    Refrescar();
  });
  connect(herramienta_, &QComboBox::currentIndexChanged, this, [this] {
    c_.cod_herramienta = herramienta_->currentData().toInt();
    c_.herramienta = c_.cod_herramienta > 0 ? herramienta_->currentText() : QString();
    Refrescar();
  });
  for (QLineEdit* fecha : {desde_, hasta_}) connect(fecha, &QLineEdit::textChanged, this, &TFormFiltroDotacion::Refrescar);
  // Moving to entry 0 goes through the change handler above, which keeps c_ and the button in
  // step; that entry must carry no code for the criterion to be cleared.
  connect(BtnEliminar("Familia"), &QPushButton::clicked, this, [this] { familia_->setCurrentIndex(0); });
  connect(BtnEliminar("Articulo"), &QPushButton::clicked, this, [this] {
    c_.cod_articulo = 0;
    c_.articulo.clear();
    articulo_->clear();
    Refrescar();
  });
  connect(BtnEliminar("Herramienta"), &QPushButton::clicked, this, [this] { herramienta_->setCurrentIndex(0); });
  connect(BtnEliminar("Del"), &QPushButton::clicked, this, [this] { common::PonerFechaEnEdit(desde_, {}); });
  connect(BtnEliminar("Al"), &QPushButton::clicked, this, [this] { common::PonerFechaEnEdit(hasta_, {}); });
  Refrescar();
}

QRadioButton* TFormFiltroDotacion::Existencias(const QString& opcion) const {
  return findChild<QRadioButton*>(QStringLiteral("Existencias") + opcion);
}

// Gives null for a name without a button. Refrescar and the constructor use the result unchecked,
// so the five buttons must be built, under these exact names, before either asks for them.
QPushButton* TFormFiltroDotacion::BtnEliminar(const QString& criterio) const {
  return findChild<QPushButton*>(QStringLiteral("BtnEliminar") + criterio);
}

// Only enables and disables. Values on the side switched off stay in place, so going back to it
// loses nothing until Aceptar discards them.
void TFormFiltroDotacion::Almacen(bool si) {
  familia_->setEnabled(si);
  articulo_->setEnabled(si);
  btn_articulo_->setEnabled(si);
  findChild<QGroupBox*>("RgExistencias")->setEnabled(si);
  herramienta_->setEnabled(!si);
}

// The date buttons follow the parsed date, not the text: a box whose text gives no valid date
// keeps its button disabled.
void TFormFiltroDotacion::Refrescar() {
  BtnEliminar("Familia")->setEnabled(c_.cod_familia > 0);
  BtnEliminar("Articulo")->setEnabled(c_.cod_articulo > 0);
  BtnEliminar("Herramienta")->setEnabled(c_.cod_herramienta > 0);
  BtnEliminar("Del")->setEnabled(common::FechaDeEdit(desde_).isValid());
  BtnEliminar("Al")->setEnabled(common::FechaDeEdit(hasta_).isValid());
}

// The picker lists articles narrowed by the current criteria. ElegirArticuloDotacion decides
// whether the picked code enters c_; when it returns false, the box and the buttons stay as they
// were.
void TFormFiltroDotacion::ElegirArticulo() {
  if (!almacen_si_->isChecked()) return;
  const int codigo = warehouse::ElegirArticuloRep(ctx_, FiltroArticuloDotacion(c_), this);
  if (!ElegirArticuloDotacion(ctx_, c_, codigo)) return;
  articulo_->setText(c_.articulo);
  Refrescar();
}

// Returning true consumes the press, so the box itself does not handle it as well. While the NO
// side is chosen the box is disabled and the press passes on.
bool TFormFiltroDotacion::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == articulo_ && evento->type() == QEvent::MouseButtonPress && articulo_->isEnabled()) {
    ElegirArticulo();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

// Keeps only the criteria of the chosen side: with SI, family 3 and tool 5 become family 3 and
// tool 0; with NO, family, article and stock choice are cleared and tool 5 stays. The dates apply
// to both sides.
void TFormFiltroDotacion::Aceptar() {
  TCriteriosDotacion c = c_;
  if (almacen_si_->isChecked()) {
    c.cod_herramienta = 0;
    c.herramienta.clear();
  } else {
    c.cod_familia = c.cod_articulo = 0;
    c.familia.clear();
    c.articulo.clear();
    c.existencias.clear();
  }
  c.desde = common::FechaDeEdit(desde_);
  c.hasta = common::FechaDeEdit(hasta_);
  c_ = c;
  accept();
}

TFormRenovarDotacion::TFormRenovarDotacion(TRenovacionDotacion& renovacion, QWidget* owner)
    : common::tFormBase(owner), ren_(renovacion) {
  setObjectName("TFormRenovarDotacion");
  setWindowTitle("Renovar herramientas");
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  datos->addRow("Herramienta", new QLineEdit(ren_.Herramienta(), this));
  fecha_ = EditFecha(this, "EdFechaAlta", ren_.fecha);
  datos->addRow("Fecha Alta", fecha_);
  motivo_ = new QLineEdit(this);
  motivo_->setObjectName("EdMotivo");
  motivo_->setMaxLength(40);
  datos->addRow("Motivo de la sustitución", motivo_);
  layout->addLayout(datos);
  BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
}

// Date and reason go into ren_ first, so that PuedeAceptar judges what is on screen. A refusal, a
// false result or an EErrorAceptar leaves the dialog open with its text intact, so the user can
// correct it or cancel.
void TFormRenovarDotacion::Aceptar() {
  ren_.fecha = common::FechaDeEdit(fecha_);
  ren_.motivo = motivo_->text();
  if (!ren_.PuedeAceptar()) return;
  try {
    if (ren_.Aceptar()) accept();
  } catch (const calc::EErrorAceptar& e) {
    ProcesarErrorAceptar(e);
  }
}

}  // namespace vehicles
