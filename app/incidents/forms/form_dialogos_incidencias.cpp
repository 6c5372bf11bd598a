/*
 * Gathers the criteria for four tasks on accidents or fines: filtering the page, moving records to
 * history, previewing a report and exporting to Excel. The page filter edits its own copy of the
 * criteria, which the caller fetches after Accept. The other three use the kit's criteria frame,
 * add the driver to it and do their work in the Accept handler. They take the vehicle when built,
 * so each works on the one selected when it was opened.
 */
#include "app/incidents/forms/form_dialogos_incidencias.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>

#include "app/calc/calc_datos.h"
#include "app/incidents/exportar_accidentes.h"
#include "app/incidents/informe_accidentes.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "common/vista_previa_preparada.h"
#include "common/controles_fecha.h"

namespace incidencias {

namespace {

// tabla and campo become part of the SQL as they stand, so they have to be fixed names from the
// code. campo is both the sort order and the text shown; the table must also have a CODIGO column,
// kept as each entry's data.
void LlenarComboFiltroIncid(const calc::CalcContext& ctx, QComboBox* combo, const std::string& tabla,
                            const std::string& campo) {
  combo->clear();
  // The blank entry carries code 0 and stands first. It is how "no choice" is shown, and it reads
  // back as 0; with an empty table it is the only entry.
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbComboFiltroIncid from " + tabla + " Order By " + campo});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
  }
}

}  // namespace

// conTaller decides the object name and whether the workshop has a row in the form; driver and
// dates are common to both pages.
TFormFiltroAccidentes::TFormFiltroAccidentes(const calc::CalcContext& ctx, const TFiltroAccidentes& filtro,
                                             QWidget* owner, bool conTaller)
    : tFormBase(owner), ctx_(ctx), filtro_(filtro), con_taller_(conTaller) {
  setObjectName(conTaller ? "FormFiltroAccidentes" : "FormFiltroMultas");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  CbConductor = new QComboBox;
  CbConductor->setObjectName("CbConductor");
  campos->addRow("Conductor", CbConductor);
  CbTaller = new QComboBox;
  CbTaller->setObjectName("CbTaller");
  if (conTaller) {
    campos->addRow("Taller", CbTaller);
  } else {
    CbTaller->hide();
  }
  MeDel = new QLineEdit;
  MeDel->setObjectName("MeDel");
  // Digits only, with the slashes fixed. Qt leaves unfilled positions out of text(), so an
  // untouched field reads "//", which Leer turns into an invalid date.
  MeDel->setInputMask("99/99/9999;_");
  campos->addRow("Desde", MeDel);
  MeAl = new QLineEdit;
  MeAl->setObjectName("MeAl");
  MeAl->setInputMask("99/99/9999;_");
  campos->addRow("Hasta", MeAl);
  const kit::TBotonesDialogo botones = kit::CrearBotonesDialogo(*this, *raiz, false);
  BtnAceptar = botones.aceptar;
  BtnCancelar = botones.cancelar;
  // Leer has to run before accept, because the caller takes Filtro() as soon as ShowModal returns.
  // Cancel does not pass here, so filtro_ keeps the criteria it was given.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    Leer();
    accept();
  });
}

// The combos are filled before the stored codes are looked up in them. findData gives -1 for a
// code no longer in the table, and max(0, -1) then falls back to the blank entry at index 0.
void TFormFiltroAccidentes::FormShow() {
  LlenarComboFiltroIncid(ctx_, CbConductor, "Conductores", "CONDUCTOR");
  LlenarComboFiltroIncid(ctx_, CbTaller, "Talleres", "TALLER");
  CbConductor->setCurrentIndex(std::max(0, CbConductor->findData(filtro_.Conductor)));
  CbTaller->setCurrentIndex(std::max(0, CbTaller->findData(filtro_.Taller)));
  MeDel->setText(common::TextoFecha(filtro_.Desde));
  MeAl->setText(common::TextoFecha(filtro_.Hasta));
}

// Copies the controls into filtro_. The workshop is forced to 0 when the dialog is without it, so
// a code that came in with the filter cannot go on filtering unseen.
void TFormFiltroAccidentes::Leer() {
  filtro_.Conductor = CbConductor->currentData().toInt();
  filtro_.Taller = con_taller_ ? CbTaller->currentData().toInt() : 0;
  // A date counts only when its ten characters are filled.
  filtro_.Desde = QDate::fromString(MeDel->text(), "dd/MM/yyyy");
  filtro_.Hasta = QDate::fromString(MeAl->text(), "dd/MM/yyyy");
}

// The rules object given to the frame is a TPasaHistoIncidencias, which is what makes the cast in
// Reglas() valid; passing another class here would break it.
TFormFiltroHistoIncidencias::TFormFiltroHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto,
                                                         int vehiculoActual, long long registrosPagina,
                                                         QWidget* owner)
    : kit::TFormCriteriosHisto(ctx,
                               conjunto == TConjuntoIncidencias::Accidentes ? QStringLiteral("FormFiltroHistoAcci")
                                                                            : QStringLiteral("FormFiltroHistoMultas"),
                               std::make_unique<TPasaHistoIncidencias>(ctx, conjunto), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo Seleccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculoActual),
      registros_(registrosPagina) {
  // kConductor is the key under which the frame keeps the driver's code, apart from its built-in
  // criteria.
  Controles().AnadirCriterio(kConductor, QStringLiteral("Conductor"), "CbConductor", "Conductores", "CONDUCTOR",
                             "BtnEliminaFiltroC");
  // Fines are not filtered by workshop, so the combo stays visible but disabled. The pointer is
  // tested before use.
  if (conjunto == TConjuntoIncidencias::Multas && Controles().CbTaller) Controles().CbTaller->setEnabled(false);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    // The move runs inside ConProgreso, which is given the rules' step callback. There is no
    // accept() after it, so the dialog remains for another move.
    kit::ConProgreso(Reglas().Pasos.Avanzar, [this] { return Reglas().Aceptar(vehiculo_, registros_); });
  });
}

namespace {

// The position is the value: 0 is the selected vehicle and 1 is all of them. The Accept handlers
// read Seleccion that way, so the order cannot change alone.
const QStringList kVehiculosIncid = {QStringLiteral("Vehículo Seleccionado"), QStringLiteral("Todos los Vehículos")};

// Shared by the report and the export so that both store the driver under the key their handlers
// read with Otro(kConductor).
void AnadirConductorIncid(kit::TFormCriteriosHisto& ventana) {
  ventana.Controles().AnadirCriterio(kConductor, QStringLiteral("Conductor"), "CbConductor", "Conductores",
                                     "CONDUCTOR", "BtnEliminaFiltroC");
}

}  // namespace

TFormFiltroListaAcci::TFormFiltroListaAcci(const calc::CalcContext& ctx, int vehiculoActual, QString orden,
                                           QWidget* owner, bool historico)
    : kit::TFormCriteriosHisto(ctx,
                               historico ? QStringLiteral("FormFiltroLisHistoAcci")
                                         : QStringLiteral("FormFiltroListaAcci"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               kVehiculosIncid, 2, owner),
      vehiculo_(vehiculoActual),
      orden_(std::move(orden)),
      historico_(historico) {
  AnadirConductorIncid(*this);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    // A negative Seleccion means that neither vehicle option is marked; the click then does
    // nothing and the dialog stays.
    if (r.Seleccion < 0) return;
    TCriteriosInformeAccidentes c;
    // Option 0 gives true, a report of vehiculo_ alone; option 1 gives false, a report of all
    // vehicles.
    c.SoloUno = r.Seleccion == 0;
    c.Conductor = r.Otro(kConductor);
    c.Taller = r.Taller;
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    // Both generators take the same criteria, but vehiculo_ is a different code in each: the
    // archived vehicle's in history, the current vehicle's otherwise. An empty result opens no
    // preview.
    const auto informe = historico_ ? GenerarInformeHistoAccidentes(ctx_, c, vehiculo_, orden_)
                                    : GenerarInformeAccidentes(ctx_, c, vehiculo_, orden_);
    if (informe) {
      common::MostrarVistaPreviaPreparada(informe->Paginas, historico_
                                                                ? QStringLiteral("Listado Histórico de Accidentes")
                                                                : QStringLiteral("Listado de Accidentes"));
    }
  });
}

TFormFiltroExcelAccidentes::TFormFiltroExcelAccidentes(const calc::CalcContext& ctx, int vehiculoActual,
                                                       QWidget* owner, bool historico)
    : kit::TFormCriteriosHisto(ctx,
                               historico ? QStringLiteral("FormFiltroExcelHistoAcciVehi")
                                         : QStringLiteral("FormFiltroExcelAccidentes"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               kVehiculosIncid, 2, owner),
      vehiculo_(vehiculoActual),
      historico_(historico) {
  AnadirConductorIncid(*this);
  // The history dialog reads only archived accidents, so the question has no place there and
  // RgConHisto stays null; the handler below tests for that.
  if (!historico_) {
    RgConHisto = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgConHisto"),
                                    {QStringLiteral("Con Histórico"), QStringLiteral("Sin Histórico")}, 2);
    // Starts on "Sin Histórico", so archived accidents are exported only when asked for.
    if (QAbstractButton* sin = RgConHisto->button(1)) sin->setChecked(true);
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    TCriteriosExcelAccidentes c;
    c.VehiSele = r.Seleccion;
    // Id 0 is "Con Histórico". Id 1, no button marked (-1) and a null group all give false.
    c.ConHistorico = RgConHisto != nullptr && RgConHisto->checkedId() == 0;
    c.Conductor = r.Otro(kConductor);
    c.Taller = r.Taller;
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    // The file name is passed as a function, so the save dialog appears only if and when the
    // export asks for it. Cancelling that dialog returns an empty name.
    ExportarAccidentesExcel(
        ctx_, c, vehiculo_, historico_, ctx_.estado->FiltroVehiculos,
        [this] {
          return QFileDialog::getSaveFileName(this, QStringLiteral("Exportando Informe a Excel"),
                                              ctx_.estado->CarpetaPrograma + "/Accidentes.xlsx",
                                              QStringLiteral("Archivos Excel (*.xlsx)"));
        },
        nullptr);
    // Unlike the report dialog, this one closes after a single run.
    accept();
  });
}

}  // namespace incidencias
