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

#include "app/equipment/informe_averias_equi.h"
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
  CbEstado = new QComboBox(this);
  CbEstado->setObjectName("CbEstado");
  CbEstado->setToolTip(TextoListaAver("Estado de Averías"));
  CbEstado->addItems(EstadosAveriasEqui());
  CbEstado->setCurrentIndex(-1);
  BtnEliminaFiltroEstado = kit::BotonQuitarFiltro(this, "BtnEliminaFiltroEstado");
  BtnEliminaFiltroEstado->setEnabled(false);
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(QStringLiteral("  Estado"), this));
  fila->addWidget(CbEstado, 1);
  fila->addWidget(BtnEliminaFiltroEstado);
  raiz->addLayout(fila);

  auto* caja = new QGroupBox(this);
  caja->setObjectName("RgEquiSele");
  auto* rejilla = new QGridLayout(caja);
  RgEquiSele = new QButtonGroup(this);
  const char* opciones[] = {"Avería Seleccionada", "Equipo Seleccionado", "Todos los Equipos",
                            "Conduce de Materiales"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(TextoListaAver(opciones[i]), caja);
    radio->setObjectName(QStringLiteral("RgEquiSele%1").arg(i));
    RgEquiSele->addButton(radio, i);
    rejilla->addWidget(radio, i % 2, i / 2);
  }
  raiz->addWidget(caja);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BtnAceptar->setObjectName("BtnAceptar");
  BtnAceptar->setDefault(true);
  BtnAceptar->setEnabled(false);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName("BtnCancelar");
  botones->addWidget(BtnAceptar);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(RgEquiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
  connect(CbEstado, &QComboBox::activated, this, [this](int i) {
    estado_ = i;
    BtnEliminaFiltroEstado->setEnabled(true);
  });
  auto quitarEstado = [this] {
    estado_ = -1;
    CbEstado->setCurrentIndex(-1);
    BtnEliminaFiltroEstado->setEnabled(false);
  };
  connect(BtnEliminaFiltroEstado, &QPushButton::clicked, this, quitarEstado);
  kit::QuitarConSuprimir(CbEstado, quitarEstado);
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
  const kit::TCriteriosHisto& k = reglas_.Criterios();
  c.Taller = k.Taller;
  c.Grupo = k.Otro("Grupo");
  c.Desde = k.Desde;
  c.Hasta = k.Hasta;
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
      pagina_.PasarHistorico(Criterios());
    } else if (const auto informe = ListadoAveriasEqui(ctx_, Criterios())) {
      common::MostrarVistaPreviaPreparada(informe->Paginas, QStringLiteral("Listado de Averías de Equipos"));
    }
    return true;
  });
}

}  // namespace equipos
