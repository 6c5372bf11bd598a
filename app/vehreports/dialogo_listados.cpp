/*
 * Keeps the state of the vehicle report dialog and runs the chosen listing. Mostrar starts a clean
 * state; the Elegir, Cambiar and Quitar methods then write the criteria in c_ and, beside them,
 * the flags in controles_ that tell the window what to enable. Aceptar needs a report kind and a
 * choice of vehicles. For most kinds it works in two steps, first filling a local table from the
 * criteria and then building the report from that table if it got rows; expenses, the materials
 * sheet and maintenance intervals take their own path and return early.
 */
#include "app/vehreports/dialogo_listados.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/informe_intervalos.h"
#include "app/vehreports/informes_listados.h"
#include "app/vehreports/listados_matri.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace vehreports {

namespace {

const QString kNoHayDatosListados = QStringLiteral("No hay datos para listar");
const QString kNoExistenDatosListados = QStringLiteral("No existen datos para confeccionar el informe");

}  // namespace

TDialogoListados::TDialogoListados(const calc::CalcContext& ctx, TEnlaces enlaces)
    : ctx_(ctx), enlaces_(std::move(enlaces)) {}

// The filter is turned into condition text once, here, so a filter changed later reaches
// c_.Condicion only at the next Mostrar.
void TDialogoListados::Mostrar(int vehiculo, const std::string& indiceVehiculos) {
  c_ = {};
  c_.Vehiculo = vehiculo;
  c_.IndiceVehiculos = indiceVehiculos;
  c_.Condicion = calc::CondicionVehiculos(ctx_.estado->FiltroVehiculos);
  controles_ = {};
  // SoloMatriSel is already true in fresh criteria, so it cannot tell whether the user has chosen.
  // vehi_sele_ does that: -1 is no choice yet, and it keeps Aceptar disabled.
  vehi_sele_ = -1;
  foto_ = -1;
  ActualizarBotonAceptar();
}

void TDialogoListados::ActualizarBotonAceptar() { controles_.Aceptar = vehi_sele_ >= 0 && c_.Tipo >= 0; }

// Only the groups of controls change with the kind; values already entered stay in c_. Income, for
// example, enables years, taxes and itinerary, while expenses enable taxes and the expense group.
// A number outside the known kinds is ignored.
void TDialogoListados::ElegirTipo(int tipo) {
  if (tipo < 0 || tipo >= kTiposListado) return;
  c_.Tipo = tipo;
  controles_.Foto = tipo == kListadoVehiculos;
  controles_.AniosUso = tipo == kAniosUso || tipo == kIngresos;
  controles_.Impuestos = tipo == kIngresos || tipo == kGastos;
  controles_.TipoIngreso = tipo == kIngresos;
  controles_.Gastos = tipo == kGastos;
  ActualizarBotonAceptar();
}

// Item 0 is the current vehicle and 1 all vehicles; any other value, such as -1 from an empty
// selection, leaves the previous choice.
void TDialogoListados::ElegirVehiculos(int item) {
  if (item != 0 && item != 1) return;
  vehi_sele_ = item;
  c_.SoloMatriSel = item == 0;
  ActualizarBotonAceptar();
}

void TDialogoListados::ElegirFoto(int item) {
  if (item != 0 && item != 1) return;
  foto_ = item;
  c_.ConFoto = item == 0;
}

// Any item but 0 means without taxes, an empty selection included.
void TDialogoListados::ElegirImpuestos(int item) { c_.ConImpuestos = item == 0; }

void TDialogoListados::ElegirOrden(int item) {
  if (item >= 0 && item <= 3) c_.Orden = static_cast<TOrdenRepu>(item);
}

// Returns false only for a complete text that is not a date, so the window can keep the user in
// the box; the bound stored earlier then stays. A text still being typed is accepted and means no
// bound: "15/0_/2024" has ten characters but a mask blank, so the date becomes null.
bool TDialogoListados::CambiarFecha(bool desde, const QString& texto) {
  QDate& fecha = desde ? c_.FechaDesde : c_.FechaHasta;
  bool& quitar = desde ? controles_.QuitarDel : controles_.QuitarAl;
  const QString limpio = texto.trimmed();
  const bool completa =
      limpio.size() == 10 && !limpio.contains(QLatin1Char('_')) && !limpio.contains(QLatin1Char(' '));
  if (!completa) {
    fecha = {};
    return true;
  }
  const std::optional<QDate> leida = common::LeerTextoFecha(limpio);
  if (!leida) {
    common::MostrarMensaje(QString(), common::MensajeFechaIncorrecta(limpio), common::TipoMensaje::Error);
    return false;
  }
  fecha = *leida;
  quitar = true;
  return true;
}

void TDialogoListados::QuitarFecha(bool desde) {
  (desde ? c_.FechaDesde : c_.FechaHasta) = {};
  (desde ? controles_.QuitarDel : controles_.QuitarAl) = false;
}

// Text that is not a whole number above 0 gives no bound: "", "abc", "0" and "-3" all store 0, and
// "5" stores 5.
void TDialogoListados::CambiarAnios(bool desde, const QString& texto) {
  bool ok = false;
  const int valor = texto.trimmed().toInt(&ok);
  (desde ? c_.AniosDesde : c_.AniosHasta) = ok && valor > 0 ? valor : 0;
}

// Codes of 0 or less are stored as 0, which stands for all itineraries, and the clear button is on
// only while a real code is held.
void TDialogoListados::ElegirItinerario(int codigo) {
  c_.CodTipoIngreso = codigo > 0 ? codigo : 0;
  controles_.QuitarIngreso = c_.CodTipoIngreso > 0;
}

void TDialogoListados::QuitarItinerario() {
  c_.CodTipoIngreso = 0;
  controles_.QuitarIngreso = false;
}

void TDialogoListados::ElegirGastoVehi(int item, const QString& texto) {
  if (item < 0 || item > static_cast<int>(TGastoVehi::Rutas)) return;
  // The fuel choice is switched on here but not off, because the machine category may need it too.
  // QuitarGastoVehi and QuitarGastoEqui switch it off once neither category is left.
  if (item == static_cast<int>(TGastoVehi::Combustible)) controles_.TipoCombus = true;
  c_.TipoGastoVehi = static_cast<TGastoVehi>(item);
  // The cut counts characters, not bytes: 25 characters with one accented letter make 26 bytes in
  // the UTF-8 string.
  c_.STipoGastoVehi = texto.left(25).toStdString();
  controles_.QuitarGastoVehi = !texto.isEmpty();
}

void TDialogoListados::ElegirGastoEqui(int item, const QString& texto) {
  if (item < 0 || item > static_cast<int>(TGastoEqui::Mantenimiento)) return;
  if (item == static_cast<int>(TGastoEqui::Combustible)) controles_.TipoCombus = true;
  c_.TipoGastoEqui = static_cast<TGastoEqui>(item);
  c_.STipoGastoEqui = texto.left(25).toStdString();
  controles_.QuitarGastoEqui = true;
}

void TDialogoListados::QuitarGastoVehi() {
  c_.TipoGastoVehi = TGastoVehi::Ninguno;
  c_.STipoGastoVehi.clear();
  controles_.QuitarGastoVehi = false;
  // The fuel type is shared with the machine expenses. If fuel is chosen for both, removing the
  // vehicle category keeps the fuel type for the machine one, and it goes only when that is
  // removed as well.
  if (c_.TipoGastoEqui == TGastoEqui::Ninguno) {
    QuitarCombustible();
    controles_.TipoCombus = false;
  }
}

void TDialogoListados::QuitarGastoEqui() {
  c_.TipoGastoEqui = TGastoEqui::Ninguno;
  c_.STipoGastoEqui.clear();
  controles_.QuitarGastoEqui = false;
  // Mirror of QuitarGastoVehi: the fuel type stays while a vehicle category is still set.
  if (c_.TipoGastoVehi == TGastoVehi::Ninguno) {
    QuitarCombustible();
    controles_.TipoCombus = false;
  }
}

void TDialogoListados::ElegirCombustible(int codigo, const QString& texto) {
  c_.CodTipoCombus = codigo > 0 ? codigo : 0;
  c_.STipoCombus = texto.left(20).toStdString();
  controles_.QuitarCombus = c_.CodTipoCombus > 0;
}

void TDialogoListados::QuitarCombustible() {
  c_.CodTipoCombus = 0;
  c_.STipoCombus.clear();
  controles_.QuitarCombus = false;
}

// As with the itinerary, a code of 0 or less counts as no supplier and turns the clear button off.
void TDialogoListados::ElegirProveedor(int codigo) {
  c_.CodProveedor = codigo > 0 ? codigo : 0;
  controles_.QuitarProveedor = c_.CodProveedor > 0;
}

void TDialogoListados::QuitarProveedor() {
  c_.CodProveedor = 0;
  controles_.QuitarProveedor = false;
}

// Vehicle, condition and sort order set by Mostrar are kept, so the dialog can be filled in again
// without being reopened. Kind and vehicle choice go back to -1, which disables Aceptar until both
// are chosen anew.
void TDialogoListados::Limpiar() {
  c_.Tipo = -1;
  vehi_sele_ = -1;
  foto_ = -1;
  c_.AniosDesde = c_.AniosHasta = 0;
  c_.ConImpuestos = false;
  QuitarItinerario();
  QuitarFecha(true);
  QuitarFecha(false);
  c_.TipoGastoVehi = TGastoVehi::Ninguno;
  c_.STipoGastoVehi.clear();
  c_.TipoGastoEqui = TGastoEqui::Ninguno;
  c_.STipoGastoEqui.clear();
  controles_.QuitarGastoVehi = controles_.QuitarGastoEqui = false;
  QuitarCombustible();
  controles_.TipoCombus = false;
  QuitarProveedor();
  c_.Orden = TOrdenRepu::Fecha;
  controles_.Gastos = false;
  ActualizarBotonAceptar();
}

// The result is false in every case, so a caller can show the message and leave in one return
// statement.
bool TDialogoListados::NadaQueListar(const QString& texto, bool error) {
  common::MostrarMensaje(QStringLiteral("Atención"), texto,
                         error ? common::TipoMensaje::Error : common::TipoMensaje::Atencion);
  return false;
}

// The report comes as a function so that it is built only once there are rows to print. With no
// viewer linked it is still built and the result is true.
bool TDialogoListados::Imprimir(int filas, const QString& vacio,
                                const std::function<platform::report::PreparedReport()>& informe,
                                const QString& titulo) {
  if (filas <= 0) return NadaQueListar(vacio);
  const platform::report::PreparedReport preparado = informe();
  if (enlaces_.Mostrar) enlaces_.Mostrar(preparado, titulo);
  return true;
}

bool TDialogoListados::Aceptar() {
  // Same condition as the Aceptar button, checked again for calls that do not come through it.
  if (c_.Tipo < 0 || vehi_sele_ < 0) return false;
  // indice refers into tabla, so tabla must live until the report is built; the lambdas below that
  // capture it run inside Imprimir, before this method returns.
  const TTablaListado tabla = TablaListado(c_, ctx_.Config().Empre_Activa);
  const std::string& indice = tabla.indice;
  int filas = 0;
  switch (c_.Tipo) {
    case kGastos:
      // An unset link and a link that returns false end in the same error message.
      if (enlaces_.Gastos && enlaces_.Gastos(c_)) return true;
      return NadaQueListar(QStringLiteral("El informe de gastos no está disponible"), true);
    case kConduceMateriales:
      if (enlaces_.Conduce) enlaces_.Conduce(c_.Vehiculo);
      return true;
    case kIntervalosMantto: {
      // The grouping follows the saved vehicle filter, not c_: with a company in the filter the
      // tasks are ordered by company, otherwise by vehicle.
      const QString orden = ctx_.estado->FiltroVehiculos.Empresa > 0 ? QStringLiteral("Empre_Tarea")
                                                                     : QStringLiteral("Matri_Tarea");
      {
        // fase lives only in this block, so it is gone before a message or the preview opens.
        kit::TFaseProgreso fase(enlaces_.Progreso, kit::TTituloProgreso::Informe);
        // Emptied before the test below, so that when the fill is skipped no rows of an earlier
        // run remain.
        calc::TTabla(ctx_, calc::TBase::Local, "ListaIntervalos")->EmptyTable();
        // "Vehículo Selccionado" without a current vehicle lists none.
        if (!c_.SoloMatriSel || c_.Vehiculo > 0) {
          app::lists::TProgreso pasos([&fase](int) { fase.Avanzar(); });
          filas = app::lists::PrepararListaIntervalos(
              {ctx_.sesion, ctx_.base}, {ctx_.sesion_local, ctx_.base_local},
              kit::CriteriosInforme(ctx_, c_.SoloMatriSel, c_.Vehiculo), pasos);
        }
      }
      // Tested here because this kind has its own text and shows it as an error. Imprimir
      // therefore gets an empty message, which it cannot reach.
      if (filas <= 0) return NadaQueListar(QStringLiteral("No hay Intervalos para listar"), true);
      return Imprimir(
          filas, {}, [&] { return mantto::InformeIntervalos(ctx_, orden); },
          QStringLiteral("Intervalos de Mantenimiento"));
    }
    default:
      break;
  }
  try {
    // This phase can be stopped by the user. The stop comes out of the fill as ECanceladoProgreso,
    // so every fill that may be stopped has to stay inside this try.
    kit::TFaseProgreso fase(enlaces_.Progreso, kit::TTituloProgreso::Informe, kit::TDetencion::Detenible);
    const TPasoListado paso = [&fase] { fase.Avanzar(); };
    switch (c_.Tipo) {
      case kListadoVehiculos:
      case kDatosTecnicos:
        // Both kinds fill the same table; the last argument depends on the kind and is the only
        // difference between them.
        filas = LlenarListaVehi(ctx_, c_, paso, ListaVehiImpresos(c_.Tipo));
        break;
      case kConductores:
        filas = LlenarListaConductorVehi(ctx_, c_, paso);
        break;
      case kRepuestosAsignados:
        filas = LlenarListaRepuVehi(ctx_, c_, paso);
        break;
      case kDotacionHerramientas:
        filas = LlenarListaDotacion(ctx_, c_, paso);
        break;
      case kImagenesEstado:
        filas = LlenarImagenesEstado(ctx_, c_, paso);
        break;
      case kAniosUso:
        // Besides the rows, this fill writes texto_informe_, used below both in the report and as
        // the preview title.
        filas = LlenarAniosUso(ctx_, c_, &texto_informe_, paso, ListaVehiImpresos(c_.Tipo));
        break;
      case kEstadoVehiculos:
        filas = LlenarEstadoMatri(ctx_, c_, paso, ListaVehiImpresos(c_.Tipo));
        break;
      case kIngresos:
        filas = LlenarListaIngresos(ctx_, c_, paso);
        break;
      default:
        return false;
    }
  } catch (const kit::ECanceladoProgreso&) {
    // Stopped by the user: the listing's table is left empty, nothing printed.
    if (*tabla.tabla != '\0') calc::TTabla(ctx_, calc::TBase::Local, tabla.tabla)->EmptyTable();
    return false;
  }
  // Second step, outside the try: the progress phase has ended and the reports read the tables
  // just filled. Each kind handled by the fill above needs its case here, or its rows are never
  // printed.
  switch (c_.Tipo) {
    case kListadoVehiculos:
      return Imprimir(
          filas, kNoHayDatosListados, [&] { return InformeListaVehiculos(ctx_, indice); },
          QStringLiteral("Listado de Vehículos"));
    case kDatosTecnicos:
      return Imprimir(
          filas, kNoHayDatosListados, [&] { return InformeDatosTecnicos(ctx_, indice); },
          QStringLiteral("Datos Técnicos"));
    case kConductores:
      return Imprimir(
          filas, kNoExistenDatosListados, [&] { return InformeConductorVehi(ctx_); },
          QStringLiteral("Listado de Vehículos y Conductores"));
    case kRepuestosAsignados:
      return Imprimir(
          filas, kNoHayDatosListados, [&] { return InformeRepuMatri(ctx_, indice); },
          QStringLiteral("Repuestos Vehículo"));
    case kDotacionHerramientas:
      // The report is printed through a link and not by Imprimir, so the check for rows has to be
      // made here.
      if (filas <= 0) return NadaQueListar(kNoExistenDatosListados);
      if (enlaces_.ImprimirDotacion) enlaces_.ImprimirDotacion(indice);
      return true;
    case kImagenesEstado:
      return Imprimir(
          filas, kNoExistenDatosListados, [&] { return InformeImagenesVehi(ctx_); },
          QStringLiteral("Imágenes de VehÍculos"));
    case kAniosUso: {
      // The bounds serve one run: the boxes are emptied whatever it printed.
      const QString texto = texto_informe_;
      // The fill has already used the bounds, so clearing them does not affect the report about to
      // be built.
      c_.AniosDesde = c_.AniosHasta = 0;
      return Imprimir(
          filas, kNoHayDatosListados, [&] { return InformeVehiAnios(ctx_, indice, texto); }, texto);
    }
    case kEstadoVehiculos:
      return Imprimir(
          filas, kNoHayDatosListados, [&] { return InformeVehiEstado(ctx_); },
          QStringLiteral("Situación de Vehículos"));
    case kIngresos:
      return Imprimir(
          filas, kNoHayDatosListados,
          [&] { return InformeIngresos(ctx_, indice, c_.FechaDesde, c_.FechaHasta); },
          QStringLiteral("Ingresos"));
    default:
      return false;
  }
}

}  // namespace vehreports
