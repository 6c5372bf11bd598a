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

constexpr int kConduceMateriales = 3;

}  // namespace

TFormFiltroListaAveriasEqui::TFormFiltroListaAveriasEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina,
                                                         int modo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(pagina), modo_(modo), reglas_(ctx_) {
  setObjectName("FormFiltroListaAveriasEqui");
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx_, reglas_);
  controles_->AnadirCriterio("Grupo", QStringLiteral("Grupo"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  const kit::TCriterioLista estado = kit::CrearCriterioLista(
      *this, QStringLiteral("  Estado"), "CbEstado", "BtnEliminaFiltroEstado", EstadosAveriasEqui(),
      [this](int i) { estado_ = i; });
  CbEstado = estado.combo;
  CbEstado->setToolTip(TextoListaAver("Estado de Averías"));
  BtnEliminaFiltroEstado = estado.quitar;
  raiz->addLayout(estado.fila);

  RgEquiSele = kit::CrearRadios(*this, *raiz, "RgEquiSele",
                                {TextoListaAver("Avería Seleccionada"), TextoListaAver("Equipo Seleccionado"),
                                 TextoListaAver("Todos los Equipos"), TextoListaAver("Conduce de Materiales")},
                                2);

  BtnAceptar = kit::CrearBotonesDialogo(*this, *raiz, true).aceptar;
  BtnAceptar->setEnabled(false);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(RgEquiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
  // Every criterion starts empty.
  reglas_.Establecer({});
  controles_->Mostrar();
}

TFormFiltroListaAveriasEqui::~TFormFiltroListaAveriasEqui() = default;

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
      if (const auto informe = ListadoAveriasEqui(ctx_, Criterios(), &progreso))
        common::MostrarVistaPreviaPreparada(informe->Paginas, QStringLiteral("Listado de Averías de Equipos"));
    }
    return true;
  });
}

TFormFiltroExcelAverEqui::TFormFiltroExcelAverEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina,
                                                   QWidget* owner, std::function<QString()> elegir)
    : tFormBase(owner), ctx_(ctx), pagina_(pagina), elegir_(std::move(elegir)), reglas_(ctx_) {
  setObjectName("FormFiltroExcelAverEqui");
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx_, reglas_);
  controles_->AnadirCriterio("Grupo", QStringLiteral("Grupo"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  const kit::TCriterioLista estado = kit::CrearCriterioLista(
      *this, QStringLiteral("  Estado"), "CbEstadoAver", "BtnEliminaFiltroE", EstadosAveriasEqui(),
      [this](int i) { estado_ = i; });
  CbEstadoAver = estado.combo;
  raiz->addLayout(estado.fila);
  RgVehiSele = kit::CrearRadios(*this, *raiz, "RgVehiSele",
                                {TextoListaAver("Equipo Seleccionado"), TextoListaAver("Todos los Equipos")}, 1);
  RgConHisto = kit::CrearRadios(*this, *raiz, "RgConHisto",
                                {TextoListaAver("Con Histórico"), TextoListaAver("Sin Histórico")}, 1);
  RgConHisto->button(1)->setChecked(true);
  BtnAceptar = kit::CrearBotonesDialogo(*this, *raiz, true).aceptar;
  BtnAceptar->setEnabled(false);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(RgVehiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
  reglas_.Establecer({});
  controles_->Mostrar();
  if (!elegir_) {
    elegir_ = [this] {
      return kit::ElegirArchivoExcel(this, ctx_.estado->CarpetaPrograma);
    };
  }
}

TFormFiltroExcelAverEqui::~TFormFiltroExcelAverEqui() = default;

void TFormFiltroExcelAverEqui::Aceptar() {
  if (RgVehiSele->checkedId() < 0) return;
  TCriteriosAveriasEqui c =
      pagina_.Criterios(RgVehiSele->checkedId() == 0 ? TAlcanceAveriasEqui::Equipo : TAlcanceAveriasEqui::Todos);
  TomarCriteriosDialogo(c, reglas_.Criterios());
  c.Estado = estado_;
  const bool historico = RgConHisto->checkedId() == 0;
  ruta_.clear();
  common::EjecutarProtegido([&] {
    kit::TVentanaProgreso progreso;
    ExportarAveriasEquiExcel(ctx_, c, historico, elegir_, nullptr, &ruta_, &progreso);
    return true;
  });
  accept();
}

}  // namespace equipos
