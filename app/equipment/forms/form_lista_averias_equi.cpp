/*
 * Asks for filter criteria on equipment breakdowns and then runs the chosen action: a printed
 * list, a move to the history, a materials note or an Excel export. The shared base class builds
 * the common criteria, and the two dialogs add their state and scope choices before calling
 * Terminar for the buttons. On accepting, the page supplies the criteria for the chosen scope, the
 * dialog's rules are merged in, and the state is set last. Accept stays disabled until a scope is
 * clicked.
 */
#include "app/equipment/forms/form_lista_averias_equi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/equipment/exportar_averias_equi.h"
#include "app/equipment/informe_averias_equi.h"
#include <QFileDialog>
#include "app/purchasing/ventanas_compras.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace equipos {

namespace {

QString TextoListaAver(const char* t) { return QString::fromUtf8(t); }

// Position of the materials option in RgEquiSele, counting from 0; reordering those captions means
// changing this too.
constexpr int kConduceMateriales = 3;

}  // namespace

// Derived constructors append their own rows to raiz_ after this one, which puts them below the
// common criteria.
TFormCriteriosAveriasEqui::TFormCriteriosAveriasEqui(const calc::CalcContext& ctx, const char* nombre,
                                                     QWidget* owner)
    : tFormBase(owner), ctx_(ctx), reglas_(ctx_) {
  setObjectName(nombre);
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  raiz_ = new QVBoxLayout(this);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz_, ctx_, reglas_);
  controles_->AnadirCriterio("Grupo", QStringLiteral("Grupo"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
}

// Defined here, where the type held by controles_ is complete, as unique_ptr needs in order to
// destroy it.
TFormCriteriosAveriasEqui::~TFormCriteriosAveriasEqui() = default;

// Must come last in a derived constructor: it places the buttons under the rows added so far and
// creates BtnAceptar, which the derived class then connects to. With vacios the rules are emptied
// and the controls redrawn to match.
void TFormCriteriosAveriasEqui::Terminar(bool habilitado, bool vacios) {
  BtnAceptar = kit::CrearBotonesDialogo(*this, *raiz_, true).aceptar;
  BtnAceptar->setEnabled(habilitado);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  if (!vacios) return;
  reglas_.Establecer({});
  controles_->Mostrar();
}

TFormFiltroListaAveriasEqui::TFormFiltroListaAveriasEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina,
                                                         int modo, QWidget* owner)
    : TFormCriteriosAveriasEqui(ctx, "FormFiltroListaAveriasEqui", owner), pagina_(pagina), modo_(modo) {
  const kit::TCriterioLista estado = kit::CrearCriterioLista(
      *this, QStringLiteral("  Estado"), "CbEstado", "BtnEliminaFiltroEstado", EstadosAveriasEqui(),
      [this](int i) { estado_ = i; });
  CbEstado = estado.combo;
  CbEstado->setToolTip(TextoListaAver("Estado de Averías"));
  BtnEliminaFiltroEstado = estado.quitar;
  raiz_->addLayout(estado.fila);

  // No option is checked at the start, so checkedId gives -1 until the user clicks one.
  RgEquiSele = kit::CrearRadios(*this, *raiz_, "RgEquiSele",
                                {TextoListaAver("Avería Seleccionada"), TextoListaAver("Equipo Seleccionado"),
                                 TextoListaAver("Todos los Equipos"), TextoListaAver("Conduce de Materiales")},
                                2);

  Terminar(false, true);
  connect(RgEquiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
}

// Options 0 and 1 map to the selected breakdown and the selected machine, and the rest to the full
// scope. The materials option does not reach this point, as Aceptar handles it first.
TCriteriosAveriasEqui TFormFiltroListaAveriasEqui::Criterios() const {
  const int opcion = RgEquiSele->checkedId();
  TCriteriosAveriasEqui c = pagina_.Criterios(opcion == 0   ? TAlcanceAveriasEqui::Averia
                                              : opcion == 1 ? TAlcanceAveriasEqui::Equipo
                                                            : TAlcanceAveriasEqui::Todos);
  TomarCriteriosDialogo(c, reglas_.Criterios());
  // The page's states: 0 in the workshop, 1 repaired, 2 both.
  c.Estado = estado_;
  return c;
}

// The materials option is tested before modo_, so it wins in either mode. It works on the page's
// current breakdown and ignores the criteria.
void TFormFiltroListaAveriasEqui::Aceptar() {
  const int opcion = RgEquiSele->checkedId();
  if (opcion < 0) return;
  common::EjecutarProtegido([&] {
    if (opcion == kConduceMateriales) {
      purchasing::AbrirGenerarConduce(ctx_, purchasing::TTipoConduce::AverEqui, pagina_.Averia(), this);
    } else if (modo_ == kModoPasarAveriasEqui) {
      kit::TVentanaProgreso progreso;
      pagina_.PasarHistorico(Criterios(), &progreso);
    } else {
      kit::TVentanaProgreso progreso;
      // Without a report there is nothing to preview, and the action ends quietly.
      if (const auto informe = ListadoAveriasEqui(ctx_, Criterios(), &progreso))
        common::MostrarVistaPreviaPreparada(informe->Paginas, QStringLiteral("Listado de Averías de Equipos"));
    }
    return true;
  });
}

// elegir supplies the path of the workbook. When it is empty, the file dialog is used instead,
// starting from the program's folder.
TFormFiltroExcelAverEqui::TFormFiltroExcelAverEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina,
                                                   QWidget* owner, std::function<QString()> elegir)
    : TFormCriteriosAveriasEqui(ctx, "FormFiltroExcelAverEqui", owner), pagina_(pagina), elegir_(std::move(elegir)) {
  const kit::TCriterioLista estado = kit::CrearCriterioLista(
      *this, QStringLiteral("  Estado"), "CbEstadoAver", "BtnEliminaFiltroE", EstadosAveriasEqui(),
      [this](int i) { estado_ = i; });
  CbEstadoAver = estado.combo;
  raiz_->addLayout(estado.fila);
  RgVehiSele = kit::CrearRadios(*this, *raiz_, "RgVehiSele",
                                {TextoListaAver("Equipo Seleccionado"), TextoListaAver("Todos los Equipos")}, 1);
  RgConHisto = kit::CrearRadios(*this, *raiz_, "RgConHisto",
                                {TextoListaAver("Con Histórico"), TextoListaAver("Sin Histórico")}, 1);
  // The history choice has a default, Sin Histórico, so just the scope is left for the user to
  // pick.
  RgConHisto->button(1)->setChecked(true);
  Terminar(false, true);
  connect(RgVehiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
  if (!elegir_) {
    elegir_ = [this] {
      return kit::ElegirArchivoExcel(this, ctx_.estado->CarpetaPrograma);
    };
  }
}

void TFormFiltroExcelAverEqui::Aceptar() {
  if (RgVehiSele->checkedId() < 0) return;
  TCriteriosAveriasEqui c =
      pagina_.Criterios(RgVehiSele->checkedId() == 0 ? TAlcanceAveriasEqui::Equipo : TAlcanceAveriasEqui::Todos);
  // The state goes in after the merge, so the dialog's own choice is the one that counts.
  TomarCriteriosDialogo(c, reglas_.Criterios());
  c.Estado = estado_;
  const bool historico = RgConHisto->checkedId() == 0;
  // Cleared first so that a path from an earlier run cannot pass for the result of this one.
  ruta_.clear();
  common::EjecutarProtegido([&] {
    kit::TVentanaProgreso progreso;
    ExportarAveriasEquiExcel(ctx_, c, historico, elegir_, nullptr, &ruta_, &progreso);
    return true;
  });
  // Runs after the guarded export without looking at what it returned, so an accepted dialog does
  // not by itself mean that a workbook was written.
  accept();
}

}  // namespace equipos
