#include "app/breakdowns/forms/form_informes_averias.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/ventana_progreso.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace averias {

namespace {

QString TextoInf(const char* t) { return QString::fromUtf8(t); }

void SinAveria(const char* texto) {
  common::MostrarMensaje(TextoInf("Atención"), TextoInf(texto), common::TipoMensaje::Atencion);
}

}  // namespace

TPrevisualizarAverias& PrevisualizarAverias() {
  static TPrevisualizarAverias previsualizar = [](const platform::report::PreparedReport& r, const QString& titulo) {
    common::MostrarVistaPreviaPreparada(r, titulo);
  };
  return previsualizar;
}

TFormFiltroListaAverias::TFormFiltroListaAverias(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaAverias"), std::make_unique<TFiltroListaAverias>(ctx),
                               QStringLiteral("RgVehiSele"),
                               {TextoInf("Vehículo Selccionado"), TextoInf("Todos los Vehículos")}, 2, owner),
      vehiculo_(vehiculoActual) {
  Controles().AnadirCriterio("Grupo", TextoInf("Grupo Avería"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  CbEstadoAver = new QComboBox(this);
  CbEstadoAver->setObjectName("CbEstadoAver");
  CbEstadoAver->setToolTip(TextoInf("Estado de la Avería"));
  CbEstadoAver->addItems({TextoInf("En Taller"), TextoInf("Reparadas"), TextoInf("Todas")});
  BtnEliminaFiltroE = kit::BotonQuitarFiltro(this, "BtnEliminaFiltroE");
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(TextoInf("Estado Avería"), this));
  fila->addWidget(CbEstadoAver, 1);
  fila->addWidget(BtnEliminaFiltroE);
  raiz_->insertLayout(0, fila);
  RgConSinEqui = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgConSinEqui"),
                                    {TextoInf("Con Equipos"), TextoInf("Sin Equipos")}, 2);
  QStringList ordenes;
  for (const TOrdenListaAverias& o : OrdenesListaAverias()) ordenes << TextoInf(o.opcion);
  RgOrden = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgOrden"), ordenes, 2);
  connect(CbEstadoAver, &QComboBox::activated, this, [this](int i) {
    Reglas().ElegirEstado(i);
    BtnEliminaFiltroE->setEnabled(true);
  });
  auto quitarEstado = [this] {
    Reglas().ElegirEstado(-1);
    CbEstadoAver->setCurrentIndex(-1);
    BtnEliminaFiltroE->setEnabled(false);
  };
  connect(BtnEliminaFiltroE, &QPushButton::clicked, this, quitarEstado);
  kit::QuitarConSuprimir(CbEstadoAver, quitarEstado);
  connect(RgConSinEqui, &QButtonGroup::idClicked, this, [this](int id) { Reglas().ElegirEquipos(id); });
  connect(RgOrden, &QButtonGroup::idClicked, this, [this](int id) { Reglas().ElegirOrden(id); });
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
}

void TFormFiltroListaAverias::FormShow() {
  kit::TFormCriteriosHisto::FormShow();
  CbEstadoAver->setCurrentIndex(-1);
  BtnEliminaFiltroE->setEnabled(false);
  if (QAbstractButton* sin = RgConSinEqui->button(1)) sin->setChecked(true);
  RgOrden->setExclusive(false);
  for (QAbstractButton* b : RgOrden->buttons()) b->setChecked(false);
  RgOrden->setExclusive(true);
}

void TFormFiltroListaAverias::Aceptar() {
  kit::TVentanaProgreso ventana;
  kit::TFaseProgreso fase(&ventana, kit::TTituloProgreso::Informe);
  app::lists::TProgreso pasos([&fase](int) { fase.Avanzar(); });
  if (Reglas().Aceptar(vehiculo_, pasos) != TFiltroListaAverias::TResultado::Informe) return;
  const TOrdenListaAverias& orden = OrdenListaAverias(Reglas().Orden());
  const TInformeAverias informe = InformeAverias(ctx_, orden.forma, TextoInf(orden.titulo));
  PrevisualizarAverias()(informe.Paginas, TextoInf("Listado de Averías"));
}

void ImprimirAveriaSeleccionada(const calc::CalcContext& ctx, int averia) {
  if (averia <= 0 || !PrepararParteAveria(ctx, averia)) {
    SinAveria("No existe avería para confeccionar listado");
    return;
  }
  const TInformeAverias informe = InformeAverias(ctx, TFormaInformeAverias::Fecha, QString());
  PrevisualizarAverias()(informe.Paginas, TextoInf("Listado de Averías"));
}

void ImprimirParteAveria(const calc::CalcContext& ctx, int averia, int modelo) {
  if (averia <= 0 || !PrepararParteAveria(ctx, averia)) {
    SinAveria("No existe avería para confeccionar parte");
    return;
  }
  PrevisualizarAverias()(ParteAveria(ctx, modelo), TextoInf("Parte de avería"));
}

}  // namespace averias

namespace averias {

TFormFiltroAveriasVehi::TFormFiltroAveriasVehi(const calc::CalcContext& ctx, TPaginaAverias& pagina, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(pagina), reglas_(ctx) {
  setObjectName("FormFiltroAveriasVehi");
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  CbEstadoAver = new QComboBox(this);
  CbEstadoAver->setObjectName("CbEstadoAver");
  CbEstadoAver->setToolTip(TextoInf("Estado de la Avería"));
  CbEstadoAver->addItems({TextoInf("En Taller"), TextoInf("Reparadas"), TextoInf("Todas")});
  BtnEliminaFiltroE = kit::BotonQuitarFiltro(this, "BtnEliminaFiltroE");
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(TextoInf("Estado Avería"), this));
  fila->addWidget(CbEstadoAver, 1);
  fila->addWidget(BtnEliminaFiltroE);
  raiz->addLayout(fila);
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx_, reglas_);
  controles_->AnadirCriterio("Grupo", TextoInf("Grupo Avería"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BtnAceptar->setObjectName("BtnAceptar");
  BtnAceptar->setToolTip(TextoInf("Aceptar los datos y cerrar el diálogo"));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName("BtnCancelar");
  cancelar->setToolTip(TextoInf("Rechazar los datos y cerrar el diálogo"));
  botones->addWidget(BtnAceptar);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(CbEstadoAver, &QComboBox::activated, this, [this](int i) {
    estado_ = i;
    BtnEliminaFiltroE->setEnabled(true);
  });
  auto quitarEstado = [this] {
    estado_ = -1;
    CbEstadoAver->setCurrentIndex(-1);
    BtnEliminaFiltroE->setEnabled(false);
  };
  connect(BtnEliminaFiltroE, &QPushButton::clicked, this, quitarEstado);
  kit::QuitarConSuprimir(CbEstadoAver, quitarEstado);
}

TFormFiltroAveriasVehi::~TFormFiltroAveriasVehi() = default;

void TFormFiltroAveriasVehi::FormShow() {
  const TFiltroAverias& f = pagina_.Filtro();
  kit::TCriteriosHisto c;
  c.Taller = f.Taller;
  c.Desde = f.Desde;
  c.Hasta = f.Hasta;
  if (f.Grupo > 0) c.Otros["Grupo"] = f.Grupo;
  reglas_.Establecer(c);
  controles_->Mostrar();
  estado_ = f.Estado;
  CbEstadoAver->setCurrentIndex(estado_ >= 0 && estado_ <= 2 ? estado_ : -1);
  BtnEliminaFiltroE->setEnabled(estado_ >= 0);
}

void TFormFiltroAveriasVehi::Aceptar() {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  TFiltroAverias f;
  f.Estado = estado_;
  f.Taller = c.Taller;
  f.Grupo = c.Otro("Grupo");
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  pagina_.AplicarFiltro(f);
  ctx_.estado->DialogoAceptado = true;
  accept();
}

}  // namespace averias
