/*
 * Builds the breakdown prints and hands each finished report to one replaceable preview function.
 * The list dialog passes the user's choices to Reglas(); Aceptar stages the data through them and
 * goes on to build and preview only when the result is Informe. The two free functions need no
 * dialog: they stage a single breakdown with PrepararParteAveria. Staging has to come before
 * building, because InformeAverias and ParteAveria are given neither rows nor a breakdown number.
 */
#include "app/breakdowns/forms/form_informes_averias.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/dialogo_criterios.h"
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

// Returns a reference to a function-local static, so assigning to the result changes the preview
// for every later print in the process. An empty function must not be assigned, since calling it
// would throw.
TPrevisualizarAverias& PrevisualizarAverias() {
  static TPrevisualizarAverias previsualizar = [](const platform::report::PreparedReport& r, const QString& titulo) {
    common::MostrarVistaPreviaPreparada(r, titulo);
  };
  return previsualizar;
}

// vehiculoActual is copied once here and used by each Aceptar, so a later change of selection
// elsewhere does not reach an open dialog.
TFormFiltroListaAverias::TFormFiltroListaAverias(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaAverias"), std::make_unique<TFiltroListaAverias>(ctx),
                               QStringLiteral("RgVehiSele"),
                               {TextoInf("Vehículo Selccionado"), TextoInf("Todos los Vehículos")}, 2, owner),
      vehiculo_(vehiculoActual) {
  Controles().AnadirCriterio("Grupo", TextoInf("Grupo Avería"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  const kit::TCriterioLista estado = kit::CrearCriterioLista(
      *this, TextoInf("Estado Avería"), "CbEstadoAver", "BtnEliminaFiltroE",
      {TextoInf("En Taller"), TextoInf("Reparadas"), TextoInf("Todas")}, [this](int i) { Reglas().ElegirEstado(i); });
  CbEstadoAver = estado.combo;
  CbEstadoAver->setToolTip(TextoInf("Estado de la Avería"));
  BtnEliminaFiltroE = estado.quitar;
  raiz_->insertLayout(0, estado.fila);
  RgConSinEqui = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgConSinEqui"),
                                    {TextoInf("Con Equipos"), TextoInf("Sin Equipos")}, 2);
  QStringList ordenes;
  // The captions come from the table in its own order, so an order added there gets its button
  // without a change here.
  for (const TOrdenListaAverias& o : OrdenesListaAverias()) ordenes << TextoInf(o.opcion);
  RgOrden = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgOrden"), ordenes, 2);
  connect(RgConSinEqui, &QButtonGroup::idClicked, this, [this](int id) { Reglas().ElegirEquipos(id); });
  connect(RgOrden, &QButtonGroup::idClicked, this, [this](int id) { Reglas().ElegirOrden(id); });
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
}

void TFormFiltroListaAverias::FormShow() {
  kit::TFormCriteriosHisto::FormShow();
  CbEstadoAver->setCurrentIndex(-1);
  BtnEliminaFiltroE->setEnabled(false);
  // setChecked does not emit idClicked, so this marks the button without calling ElegirEquipos;
  // only a user's click does.
  if (QAbstractButton* sin = RgConSinEqui->button(1)) sin->setChecked(true);
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
  // clearing and restored afterwards to keep one choice at a time.
  RgOrden->setExclusive(false);
  for (QAbstractButton* b : RgOrden->buttons()) b->setChecked(false);
  RgOrden->setExclusive(true);
}

void TFormFiltroListaAverias::Aceptar() {
  kit::TVentanaProgreso ventana;
  kit::TFaseProgreso fase(&ventana, kit::TTituloProgreso::Informe);
  // pasos holds a reference to fase, which holds a pointer to ventana; this declaration order
  // makes them be destroyed in the reverse, valid order.
  app::lists::TProgreso pasos([&fase](int) { fase.Avanzar(); });
  if (Reglas().Aceptar(vehiculo_, pasos) != TFiltroListaAverias::TResultado::Informe) return;
  const TOrdenListaAverias& orden = OrdenListaAverias(Reglas().Orden());
  const TInformeAverias informe = InformeAverias(ctx_, orden.forma, TextoInf(orden.titulo));
  PrevisualizarAverias()(informe.Paginas, TextoInf("Listado de Averías"));
}

void ImprimirAveriaSeleccionada(const calc::CalcContext& ctx, int averia) {
  // The test also does the staging. For averia 0 the first condition already decides, so nothing
  // is staged and only the message appears.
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
  // modelo affects only this build step; the staging above is the same for either work order.
  PrevisualizarAverias()(ParteAveria(ctx, modelo), TextoInf("Parte de avería"));
}

}  // namespace averias

namespace averias {

// The base constructor runs first, so estado_ and quitar_estado_ can be copied here as second
// names for the same controls. pagina_ is a reference used by Actual and Aplicar, so the page must
// outlive the dialog.
TFormFiltroAveriasVehi::TFormFiltroAveriasVehi(const calc::CalcContext& ctx, TPaginaAverias& pagina, QWidget* owner)
    : TFormFiltroEstadoAverias(ctx,
                               {"FormFiltroAveriasVehi", true, TextoInf("Estado Avería"),
                                TextoInf("Estado de la Avería"), "CbEstadoAver", "BtnEliminaFiltroE",
                                {TextoInf("En Taller"), TextoInf("Reparadas"), TextoInf("Todas")},
                                TextoInf("Grupo Avería"), false},
                               owner),
      CbEstadoAver(estado_),
      BtnEliminaFiltroE(quitar_estado_),
      pagina_(pagina) {}

}  // namespace averias
