/*
 * Lets the user choose what maintenance goes to a spreadsheet and starts the export, for vehicles,
 * for the vehicle history or for equipment. The control handlers write straight into criterios_,
 * and Actualizar derives the enabled state of the buttons from it. Aceptar passes the criteria to
 * the export function for the kind of record and closes the dialog unless the result is Fallo.
 * FormShow resets the criteria and fills the workshop combo, so it has to run before the dialog is
 * used.
 */
#include "app/maintenance/forms/form_exportar_mantto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/combos_catalogo.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace mantto {

namespace {

QToolButton* BotonQuitar(const char* nombre) {
  auto* b = new QToolButton;
  b->setObjectName(nombre);
  b->setText("X");
  b->setToolTip("Eliminar Filtro");
  return b;
}

}  // namespace

TFormFiltroExcelManttoVehi::TFormFiltroExcelManttoVehi(const calc::CalcContext& ctx, bool historico, int vehiculo,
                                                       app::shell::TFiltroVehiculos filtro,
                                                       std::function<QString()> elegir,
                                                       platform::spreadsheet::IDocumentOpener* abrir, QWidget* owner,
                                                       IProgresoMantto* progreso)
    : TFormFiltroExcel(ctx, historico, vehiculo, std::move(filtro), std::move(elegir), abrir, owner, progreso) {
  setObjectName(historico ? "TFormFiltroExcelHistoManttoVehi" : "TFormFiltroExcelManttoVehi");
  setWindowTitle("Criterios de filtrado");
  setFixedSize(476, 246);
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  // Puts the control and its clear button in one row of the form; the stretch of 1 gives the
  // control all the spare width.
  auto fila = [&](const char* etiqueta, QWidget* control, QToolButton* quitar) {
    auto* l = new QHBoxLayout;
    l->addWidget(control, 1);
    l->addWidget(quitar);
    campos->addRow(QString::fromUtf8(etiqueta), l);
  };
  del_ = new QLineEdit;
  del_->setObjectName("MeDel");
  al_ = new QLineEdit;
  al_->setObjectName("MeAl");
  for (QLineEdit* e : {del_, al_}) common::PrepararEditFecha(e, true);
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  quitar_del_ = BotonQuitar("BtnEliminaFiltroDel");
  quitar_al_ = BotonQuitar("BtnEliminaFiltroAl");
  quitar_taller_ = BotonQuitar("BtnEliminaFiltroT");
  fila("Desde", del_, quitar_del_);
  fila("Hasta", al_, quitar_al_);
  fila("Taller", taller_, quitar_taller_);

  CrearGrupos(
      *raiz,
      [this](int id) {
        criterios_.VehiSele = id;
        Actualizar();
      },
      [this](bool con) { criterios_.ConHistorico = con; });

  // destino refers to a member of criterios_, not to a local, so the handler can still write to it
  // after this helper returns. FormShow keeps this valid by assigning to criterios_ in place.
  auto fecha = [this](QLineEdit* edit, QDate& destino) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, &destino] {
      destino = common::FechaDeEdit(edit);
      Actualizar();
    });
  };
  fecha(del_, criterios_.Desde);
  fecha(al_, criterios_.Hasta);
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this] {
    criterios_.Taller = taller_->currentData().toInt();
    Actualizar();
  });
  // setCurrentIndex does not emit activated, so the criterion has to be zeroed here as well. Index
  // 0 must be the entry for no workshop.
  connect(quitar_taller_, &QToolButton::clicked, this, [this] {
    taller_->setCurrentIndex(0);
    criterios_.Taller = 0;
    Actualizar();
  });
  // Clearing the text emits textChanged, and the handler above then updates the criterion and the
  // buttons.
  connect(quitar_del_, &QToolButton::clicked, del_, &QLineEdit::clear);
  connect(quitar_al_, &QToolButton::clicked, al_, &QLineEdit::clear);

  // Actualizar dereferences aceptar_, so no handler that calls it may run before this point.
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { Aceptar(); });
}

// Builds the vehicle dialog first, with the equipment code in the place of the vehicle and an
// empty vehicle filter, and then adapts it. Only the address of tipo is kept, so that object must
// outlive the dialog.
TFormFiltroExcelManttoVehi::TFormFiltroExcelManttoVehi(const calc::CalcContext& ctx, const TTipoMantto& tipo,
                                                       int equipo, std::function<QString()> elegir,
                                                       platform::spreadsheet::IDocumentOpener* abrir, QWidget* owner,
                                                       IProgresoMantto* progreso)
    : TFormFiltroExcelManttoVehi(ctx, false, equipo, {}, std::move(elegir), abrir, owner, progreso) {
  tipo_ = &tipo;
  if (!tipo.Equipo) return;
  setObjectName("TFormFiltroExcelManttoEqui");
  // The group is looked up by the name it has in the vehicle dialog. If that name changes, the
  // rename is skipped silently.
  if (auto* grupo = findChild<QGroupBox*>("RgVehiSele")) grupo->setObjectName("RgEquiSele");
  vehi_sele_[0]->setText(QStringLiteral("Equipo Seleccionado"));
  vehi_sele_[1]->setText(QStringLiteral("Todos los Equipos"));
}

void TFormFiltroExcelManttoVehi::FormShow() {
  criterios_ = {};
  app::lists::LlenarComboCatalogo(*taller_, ctx_, "Talleres", "TALLER");
  // The history dialog skips this, since the choice of adding history records belongs to the live
  // export.
  if (!historico_) con_histo_[1]->setChecked(true);
  Actualizar();
}

// Has to be called after a change to the workshop or a date, as the clear buttons show whether a
// criterion is set: a code above 0 or a valid date.
void TFormFiltroExcelManttoVehi::Actualizar() {
  aceptar_->setEnabled(criterios_.AceptarHabilitado());
  quitar_taller_->setEnabled(criterios_.Taller > 0);
  quitar_del_->setEnabled(criterios_.Desde.isValid());
  quitar_al_->setEnabled(criterios_.Hasta.isValid());
}

void TFormFiltroExcelManttoVehi::Aceptar() {
  // Aceptar is public and can be called without the button, so the button's condition is checked
  // again.
  if (!criterios_.AceptarHabilitado()) return;
  // For equipment, vehiculo_ holds the equipment code, and neither historico_ nor filtro_ takes
  // part.
  resultado_ = tipo_->Equipo
                   ? ExportarManttoEquiExcel(ctx_, criterios_, vehiculo_, elegir_, abrir_, nullptr, progreso_)
                   : ExportarManttoExcel(ctx_, criterios_, vehiculo_, historico_, filtro_, elegir_, abrir_, nullptr,
                                         progreso_);
  if (resultado_ != TResultadoExcel::Fallo) accept();
}

}  // namespace mantto
