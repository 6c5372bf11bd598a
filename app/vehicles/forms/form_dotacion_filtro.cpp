#include "app/vehicles/forms/form_dotacion_filtro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "common/controles_fecha.h"

namespace vehicles {
namespace {

QLineEdit* EditFecha(QWidget* padre, const char* nombre, const QDate& fecha) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(nombre);
  common::PrepararEditFecha(edit, true);
  common::PonerFechaEnEdit(edit, fecha);
  return edit;
}

}  // namespace

TFormFiltroDotacion::TFormFiltroDotacion(const calc::CalcContext& ctx, QWidget* owner)
    : common::tFormBase(owner), c_(LeerCriteriosDotacion(ctx.estado->RutaConfigIni())) {
  setObjectName("TFormFiltroDotacion");
  setWindowTitle("Criterio de Filtrado");
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  QRadioButton* almacen_no = nullptr;
  datos->addRow(GrupoSiNo(" Artículo de Almacen ", almacen_si_, almacen_no, this));
  familia_ = new QComboBox(this);
  LlenarComboCatalogo(*familia_, ctx, "GruposRepu", "GRUPO");
  ElegirEnCombo(*familia_, c_.cod_familia);
  datos->addRow("Familia", familia_);
  articulo_ = new QComboBox(this);
  LlenarComboCatalogo(*articulo_, ctx, "StockRep", "ARTICULO");
  ElegirEnCombo(*articulo_, c_.cod_articulo);
  datos->addRow("Artículo", articulo_);
  existencias_ = new QComboBox(this);
  existencias_->addItems({"TODOS", "SI", "NO"});
  datos->addRow(" Con Existencias ", existencias_);
  herramienta_ = new QComboBox(this);
  LlenarComboCatalogo(*herramienta_, ctx, "Herramientas", "HERRAMIENTA");
  ElegirEnCombo(*herramienta_, c_.cod_herramienta);
  datos->addRow("Articulo", herramienta_);
  desde_ = EditFecha(this, "EdDel", c_.desde);
  hasta_ = EditFecha(this, "EdAl", c_.hasta);
  datos->addRow("Del", desde_);
  datos->addRow("Al", hasta_);
  layout->addLayout(datos);
  BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
  const bool si = c_.cod_familia > 0 || c_.cod_articulo > 0;
  (si ? almacen_si_ : almacen_no)->setChecked(true);
  Almacen(si);
  connect(almacen_si_, &QRadioButton::toggled, this, &TFormFiltroDotacion::Almacen);
}

void TFormFiltroDotacion::Almacen(bool si) {
  familia_->setEnabled(si);
  articulo_->setEnabled(si);
  existencias_->setEnabled(si);
  herramienta_->setEnabled(!si);
}

void TFormFiltroDotacion::Aceptar() {
  const bool si = almacen_si_->isChecked();
  c_.cod_familia = si ? familia_->currentData().toInt() : 0;
  c_.familia = c_.cod_familia > 0 ? familia_->currentText() : QString();
  c_.cod_articulo = si ? articulo_->currentData().toInt() : 0;
  c_.articulo = c_.cod_articulo > 0 ? articulo_->currentText() : QString();
  c_.cod_herramienta = si ? 0 : herramienta_->currentData().toInt();
  c_.herramienta = c_.cod_herramienta > 0 ? herramienta_->currentText() : QString();
  c_.existencias = si && existencias_->currentIndex() > 0 ? existencias_->currentText() : QString();
  c_.desde = common::FechaDeEdit(desde_);
  c_.hasta = common::FechaDeEdit(hasta_);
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
