#include "app/equipfuel/edicion_combus_equi.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/contadores.h"
#include "app/calc/deposito_combus.h"
#include "app/calc/pestanas_combus.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/importes_combus.h"
#include "app/fuel/pruebas_combus.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace equipfuel {
namespace {

using calc::Entero;
using calc::Numero;
using calc::Texto;
using fuel::LeerEntero;
using fuel::LeerNum;
using fuel::PonerEntero;
using fuel::PonerFecha;
using fuel::PonerNum;
using fuel::PonerTexto;

// The field of fuel line n: "CANTIDAD" 2 -> "CANTIDAD2".
std::string CampoEqui(const char* base, int n) { return std::string(base) + std::to_string(n); }

void AvisoCombusEqui(const char* texto) { common::MostrarMensaje("Atención", texto, common::TipoMensaje::Atencion); }

// The issue row a refuelling has now: its tank and what it moved (litres,
// money).
struct TSalidaActual {
  bool existe = false;
  int deposito = 0;
  double cantidad = 0, importe = 0;
};
TSalidaActual SalidaDeRegistro(const calc::CalcContext& ctx, int registro) {
  if (registro <= 0) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cod_Deposito, Cantidad, Importe Into Memory BdSale from SaleCombus",
                     "Where Cod_Combus_Equi = :c"});
  q.Param("c").SetAsInteger(registro);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  return TSalidaActual{true, Entero(q.Campo("Cod_Deposito")), Numero(q.Campo("Cantidad")), Numero(q.Campo("Importe"))};
}

}  // namespace

std::optional<TDatosEquipoCombus> LeerEquipoCombus(const calc::CalcContext& ctx, int equipo) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory BdEquipos from Equipos1", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(equipo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  TDatosEquipoCombus e;
  e.codigo = equipo;
  e.matricula = Texto(q.Campo("MATRI_EQUI"));
  e.cod_equipo = Texto(q.Campo("COD_EQUIPO"));
  e.s_tipo = Texto(q.Campo("S_TIPO_EQUI"));
  e.s_marca = Texto(q.Campo("S_MARCA_EQUI"));
  e.s_modelo = Texto(q.Campo("S_MODELO_EQUI"));
  e.tipo = Entero(q.Campo("TIPO_EQUI"));
  e.vehiculo = Entero(q.Campo("MATRI_VEHI"));
  e.horas = Numero(q.Campo("HORAS_TRABAJO"));
  return e;
}

TEdicionCombusEqui::TEdicionCombusEqui(const calc::CalcContext& ctx, TModoEdicion modo, int equipo, int pagina,
                                       int codigo, const calc::TFiltroCombus& filtro)
    : ctx_(ctx), modo_(modo), codigo_(codigo) {
  vales_ = ctx_.Config().Vales_Combus;
  por_cantidad_ = ctx_.Config().F_Cantidad;
  const auto e = LeerEquipoCombus(ctx_, equipo);
  if (!e) throw std::runtime_error("Equipos1 " + std::to_string(equipo) + " not found");
  equipo_ = *e;
  calc::FuelPageSet set;
  calc::TPaginas paginas;
  calc::PestanasPorOrden(calc::CombustiblesEquipo(ctx_, equipo), set, paginas);
  // A sheet beyond the third opens the first.
  const std::optional<int> indice = calc::PaginaEditor(set, pagina >= 0 && pagina <= 2 ? pagina : 0);
  if (!indice) throw std::runtime_error("the machine has no fuel line for this sheet");
  const calc::TPestanaCombus& p = set.paginas[static_cast<std::size_t>(*indice)];
  linea_ = *indice + 1;
  orden_ = p.OrdenCombus;
  cod_combus_ = p.CodCombus;
  nombre_combus_ = p.NombreCombus;
  if (modo_ == TModoEdicion::Anadir) {
    codigo_ = 0;
    AbrirNueva(filtro);
  } else {
    LeerRegistro();
  }
  original_ = datos_;
}

QString TEdicionCombusEqui::Titulo() const {
  const char* accion = modo_ == TModoEdicion::Anadir   ? "Añadir Combustible  "
                       : modo_ == TModoEdicion::Editar ? "Editar Combustible  "
                                                       : "Eliminar Combustible  ";
  return QString(accion) + equipo_.matricula + ", " + equipo_.s_marca + " " + equipo_.s_modelo;
}

void TEdicionCombusEqui::AbrirNueva(const calc::TFiltroCombus& filtro) {
  TLineaRepostaje& d = datos_;
  d.fecha = ctx_.Hoy();
  // The hours now of the line's latest refuelling by date, within the
  // page's dates.
  const std::string n = std::to_string(linea_);
  calc::TConsulta ultimo(ctx_, calc::TBase::Principal,
                         {"Select Codigo, Horas_Act" + n + ", Fecha" + n + " Into Memory BdCombusEqui From CombusEqui",
                          "Where Cod_Equipo = :Equi and Orden_Combus" + n + " = :Orden"});
  if (filtro.desde.isValid()) ultimo.Linea("and Fecha" + n + " >= '" + common::FechaSql(filtro.desde).toStdString() + "'");
  if (filtro.hasta.isValid()) ultimo.Linea("and Fecha" + n + " <= '" + common::FechaSql(filtro.hasta).toStdString() + "'");
  ultimo.Linea("ORDER BY Fecha" + n + ", Codigo");
  ultimo.Param("Equi").SetAsInteger(equipo_.codigo);
  ultimo.Param("Orden").SetAsInteger(orden_);
  ultimo.Abrir();
  double previas = 0;
  if (!ultimo.q().IsEmpty()) {
    ultimo.q().Last();
    previas = Numero(ultimo.Campo("Horas_Act" + n));
  }
  if (equipo_.horas > 0) d.h_anterior = previas > 0 ? previas : equipo_.horas;

  calc::TConsulta usa(ctx_, calc::TBase::Principal,
                      {"Select Cod_Combus Into Memory BdCombusUsa from CombusUsaEqui",
                       "Where Cod_Equi = :Equi and Combus_Propio = True and Orden_Combus = :Orden"});
  usa.Param("Equi").SetAsInteger(equipo_.codigo);
  usa.Param("Orden").SetAsInteger(orden_);
  usa.Abrir();
  ElegirPropio(!usa.q().IsEmpty());
}

void TEdicionCombusEqui::LeerRegistro() {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdTabla From CombusEqui", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("CombusEqui " + std::to_string(codigo_) + " not found");
  const int n = linea_;
  const auto c = [&](const char* base) -> engine::TField& { return q.Campo(CampoEqui(base, n)); };
  TLineaRepostaje& d = datos_;
  d.fecha = calc::Fecha(c("FECHA"));
  d.h_anterior = LeerNum(c("HORAS_ANT"));
  d.h_actual = LeerNum(c("HORAS_ACT"));
  d.horas_trabajo = LeerNum(c("HORAS_TRABAJO"));
  d.propio = !c("COMBUS_PROPIO").IsNull() && c("COMBUS_PROPIO").AsBoolean();
  d.cantidad = LeerNum(c("CANTIDAD"));
  d.precio = LeerNum(c("PRECIO"));
  d.importe = LeerNum(c("IMPORTE"));
  d.cod_descuento = Entero(c("COD_DESCUENTO_"));
  d.tipo_descuento = LeerNum(c("TIPO_DESCUENTO_"));
  d.descuento = LeerNum(c("DESCUENTO_"));
  d.total = LeerNum(c("TOTAL_"));
  d.forma_pago = Entero(c("FORMA_PAGO"));
  d.s_forma_pago = Texto(c("S_FORMAPAGO")).left(20);
  d.repostado_por = Entero(c("REPOSTADO_POR"));
  d.s_repos_por = Texto(c("S_REPOS_POR")).left(40);
  d.notas = Texto(c("NOTAS_"));
  if (Entero(c("COMBUSTIBLE")) > 0) {
    cod_combus_ = Entero(c("COMBUSTIBLE"));
    nombre_combus_ = Texto(c("S_COMBUSTIBLE"));
  }
  if (*d.propio) {
    d.deposito = Entero(c("DEPOSITO"));
    d.s_deposito = Texto(c("S_DEPOSITO"));
  } else {
    d.surtidor = Entero(c("SURTIDOR"));
    d.s_surtidor = Texto(c("S_SURTIDOR"));
  }
}

std::optional<fuel::TStockDeposito> TEdicionCombusEqui::LeerDeposito(int codigo) const {
  if (codigo <= 0) return std::nullopt;
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbDepCombus From DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return fuel::TStockDeposito{Numero(q.Campo("CANTIDAD")), Numero(q.Campo("IMPORTE_MONEDA")),
                              Numero(q.Campo("CONTADOR_DEPO")), Numero(q.Campo("PRECIO"))};
}

std::optional<fuel::TStockDeposito> TEdicionCombusEqui::StockDeposito() const {
  if (!Propio()) return std::nullopt;
  return LeerDeposito(datos_.deposito);
}

void TEdicionCombusEqui::Dinero() {
  TLineaRepostaje& d = datos_;
  const fuel::TDineroLinea m = fuel::DineroLinea(d.cantidad, d.precio, d.importe,
                                                 d.cod_descuento > 0 ? d.tipo_descuento : std::nullopt, d.descuento);
  d.importe = m.importe;
  d.descuento = m.descuento;
  d.total = m.total;
}

void TEdicionCombusEqui::ElegirPropio(bool propio) {
  TLineaRepostaje& d = datos_;
  d.propio = propio;
  if (propio) {
    d.surtidor = 0;
    d.s_surtidor.clear();
    // The first tank of the line's fuel.
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Codigo Into Memory BdDepos From DepoCombus", "Where Combustible = :c", "Order By Codigo"});
    q.Param("c").SetAsInteger(cod_combus_);
    q.Abrir();
    if (!q.q().IsEmpty()) ElegirDeposito(Entero(q.Campo("Codigo")));
    return;
  }
  d.deposito = 0;
  d.s_deposito.clear();
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Codigo, Deposito Into Memory BdTabla from OtrosDepCombus"});
  q.Abrir();
  if (q.q().RecordCount() == 1) {
    d.surtidor = Entero(q.Campo("Codigo"));
    d.s_surtidor = Texto(q.Campo("Deposito")).left(20);
  }
  d.precio.reset();
  d.importe.reset();
  Dinero();
}

bool TEdicionCombusEqui::ElegirDeposito(int codigo) {
  if (!Propio()) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, Deposito, Combustible, Precio Into Memory BdDepos From DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  TLineaRepostaje& d = datos_;
  if (Entero(q.Campo("Combustible")) > 0) cod_combus_ = Entero(q.Campo("Combustible"));
  d.deposito = codigo;
  d.s_deposito = Texto(q.Campo("Deposito")).left(20);
  const double precio = Numero(q.Campo("Precio"));
  if (precio > 0) {
    d.precio = precio;
  } else {
    d.precio.reset();
  }
  Dinero();
  return true;
}

bool TEdicionCombusEqui::ElegirSurtidor(int codigo) {
  return !Propio() && fuel::ElegirSurtidorLinea(ctx_, datos_, codigo);
}

bool TEdicionCombusEqui::ElegirFormaPago(int codigo) { return fuel::ElegirFormaPagoLinea(ctx_, datos_, codigo); }
void TEdicionCombusEqui::QuitarFormaPago() { fuel::QuitarFormaPagoLinea(datos_); }
bool TEdicionCombusEqui::ElegirConductor(int codigo) { return fuel::ElegirConductorLinea(ctx_, datos_, codigo); }
void TEdicionCombusEqui::QuitarConductor() { fuel::QuitarConductorLinea(datos_); }

bool TEdicionCombusEqui::ElegirDescuento(int codigo) {
  if (!fuel::ElegirDescuentoLinea(ctx_, datos_, codigo)) return false;
  Dinero();
  return true;
}

void TEdicionCombusEqui::QuitarDescuento() {
  TLineaRepostaje& d = datos_;
  d.cod_descuento = 0;
  d.tipo_descuento.reset();
  d.descuento.reset();
  Dinero();
}

void TEdicionCombusEqui::SalirCantidad() { Dinero(); }
void TEdicionCombusEqui::SalirPrecio() { Dinero(); }

void TEdicionCombusEqui::SalirImporte() {
  TLineaRepostaje& d = datos_;
  // A pump's typed amount stands: the price follows it.
  if (!Propio() && d.importe && d.cantidad.value_or(0) > 0) d.precio = *d.importe / *d.cantidad;
  Dinero();
}

void TEdicionCombusEqui::SalirDescuento() {
  // A typed discount counts only without a rate.
  if (datos_.cod_descuento > 0) return;
  datos_.tipo_descuento.reset();
  Dinero();
}

void TEdicionCombusEqui::SalirHorasActuales() {
  TLineaRepostaje& d = datos_;
  if (!d.h_actual) return;
  if (*d.h_actual != 0) {
    d.horas_trabajo = *d.h_actual - d.h_anterior.value_or(0);
  } else {
    d.horas_trabajo.reset();
  }
  if (d.h_anterior.value_or(0) > *d.h_actual) AvisoCombusEqui(kHorasMenoresEqui);
}

bool TEdicionCombusEqui::HayCambios() const {
  // Amount, discount amount, total and hours worked follow from the others.
  const auto comparado = [](TLineaRepostaje l) {
    l.importe.reset();
    l.descuento.reset();
    l.total.reset();
    l.horas_trabajo.reset();
    return l;
  };
  return !(comparado(datos_) == comparado(original_));
}

bool TEdicionCombusEqui::PuedeAceptar() const {
  const TLineaRepostaje& d = datos_;
  switch (modo_) {
    case TModoEdicion::Anadir:
      return d.propio.has_value() && d.fecha.isValid() && d.cantidad.has_value() &&
             !(Propio() ? d.s_deposito : d.s_surtidor).isEmpty();
    case TModoEdicion::Editar:
      return d.cantidad.has_value() && HayCambios();
    case TModoEdicion::Eliminar:
      return true;
  }
  return false;
}

bool TEdicionCombusEqui::Guardar() {
  const TLineaRepostaje& d = datos_;
  const int n = linea_;
  const std::string vale_campo = CampoEqui("S_FormaPago", n);
  if (vales_ && !(modo_ == TModoEdicion::Editar && d.s_forma_pago == original_.s_forma_pago) &&
      fuel::ValeCombusExiste(ctx_, "CombusEqui", vale_campo, d.s_forma_pago)) {
    AvisoCombusEqui(fuel::kValeRepetido);
    return false;
  }
  bool sin_existencias = false;
  int codigo = codigo_;
  const auto C = [n](const char* base) { return CampoEqui(base, n); };
  const double cantidad = d.cantidad.value_or(0);
  const double importe_salida = cantidad * d.precio.value_or(0);
  const bool ok = warehouse::ConReintento([&] {
    sin_existencias = false;
    calc::TUnidadTrabajo uow(ctx_);
    const auto e = LeerEquipoCombus(ctx_, equipo_.codigo);
    if (!e) throw std::runtime_error("Equipos1 " + std::to_string(equipo_.codigo) + " no longer exists");
    equipo_ = *e;
    // What the line's issue row moved before this save.
    const TSalidaActual antes = modo_ == TModoEdicion::Editar ? SalidaDeRegistro(ctx_, codigo_) : TSalidaActual{};
    const double valor = por_cantidad_ ? cantidad : importe_salida;
    if (!vales_ && Propio()) {
      const bool mismo = antes.existe && antes.deposito == d.deposito;
      const double necesario = mismo ? valor - (por_cantidad_ ? antes.cantidad : antes.importe) : valor;
      if (!fuel::ExistenciasDepositoCombus(ctx_, d.deposito, necesario)) {
        sin_existencias = true;
        return;
      }
    }
    calc::TTabla combus(ctx_, calc::TBase::Principal, "CombusEqui");
    combus->SetFiltered(false);
    if (modo_ == TModoEdicion::Anadir) {
      combus->Append();
    } else {
      if (!combus->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("CombusEqui " + std::to_string(codigo_) + " no longer exists");
      }
      combus->Edit();
    }
    engine::TDataSet& f = combus.t();
    for (int otra = 1; otra <= 3; ++otra) {
      if (otra != n) f.FieldByName(CampoEqui("FECHA", otra)).Clear();
    }
    PonerFecha(f, C("FECHA").c_str(), d.fecha);
    PonerNum(f, C("HORAS_ANT").c_str(), d.h_anterior);
    PonerNum(f, C("HORAS_ACT").c_str(), d.h_actual);
    PonerNum(f, C("HORAS_TRABAJO").c_str(), d.horas_trabajo);
    PonerNum(f, C("CANTIDAD").c_str(), d.cantidad);
    PonerNum(f, C("PRECIO").c_str(), d.precio);
    PonerNum(f, C("IMPORTE").c_str(), d.importe);
    PonerEntero(f, C("COD_DESCUENTO_").c_str(), d.cod_descuento > 0 ? std::optional<int>(d.cod_descuento) : std::nullopt);
    PonerNum(f, C("TIPO_DESCUENTO_").c_str(), d.tipo_descuento);
    PonerNum(f, C("DESCUENTO_").c_str(), d.descuento);
    PonerNum(f, C("TOTAL_").c_str(), d.total);
    PonerTexto(f, C("NOTAS_").c_str(), d.notas);
    f.FieldByName("COD_EQUIPO").SetAsInteger(equipo_.codigo);
    PonerTexto(f, "S_EQUIPO", equipo_.s_tipo.left(40));
    PonerTexto(f, "S_MATRI_EQUI", equipo_.matricula.left(20));
    PonerTexto(f, "COD_EQUI", equipo_.cod_equipo.left(10));
    f.FieldByName(C("COMBUSTIBLE")).SetAsInteger(cod_combus_);
    PonerTexto(f, C("S_COMBUSTIBLE").c_str(), nombre_combus_.left(20));
    f.FieldByName(C("COMBUS_PROPIO")).SetAsBoolean(Propio());
    PonerTexto(f, C("S_COMBUS_PROPIO").c_str(), Propio() ? "SI" : "NO");
    // A line draws on a tank or a pump, never both on record.
    if (Propio()) {
      f.FieldByName(C("DEPOSITO")).SetAsInteger(d.deposito);
      PonerTexto(f, C("S_DEPOSITO").c_str(), d.s_deposito);
      f.FieldByName(C("SURTIDOR")).Clear();
      f.FieldByName(C("S_SURTIDOR")).Clear();
    } else {
      f.FieldByName(C("SURTIDOR")).SetAsInteger(d.surtidor);
      PonerTexto(f, C("S_SURTIDOR").c_str(), d.s_surtidor);
      f.FieldByName(C("DEPOSITO")).Clear();
      f.FieldByName(C("S_DEPOSITO")).Clear();
    }
    f.FieldByName(C("ORDEN_COMBUS")).SetAsInteger(orden_);
    const std::optional<double> consumo = fuel::ConsumoPorHora(cantidad, d.horas_trabajo.value_or(0));
    f.FieldByName(C("CONSUMO_MEDIO")).SetAsFloat(consumo.value_or(0));
    if (!vales_) f.FieldByName(C("FORMA_PAGO")).SetAsInteger(d.forma_pago);
    PonerTexto(f, C("S_FORMAPAGO").c_str(), d.s_forma_pago.left(20));
    f.FieldByName(C("REPOSTADO_POR")).SetAsInteger(d.repostado_por);
    PonerTexto(f, C("S_REPOS_POR").c_str(), d.s_repos_por);
    f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    PonerTexto(f, "ACCION", modo_ == TModoEdicion::Anadir ? "A" : "M");
    combus->Post();
    codigo = Entero(combus.Campo("CODIGO"));

    // The issue row carries the code the post gave; the stock moves by
    // the difference between the issue row before and after.
    if (Propio()) {
      fuel::TSalidaCombus s;
      s.dueno = fuel::TDuenoSalida::Equipo;
      s.codigo_dueno = codigo;
      s.fecha = d.fecha;
      s.deposito = d.deposito;
      s.s_deposito = d.s_deposito;
      s.combustible = cod_combus_;
      s.s_combustible = nombre_combus_;
      s.cantidad = cantidad;
      s.precio = d.precio.value_or(0);
      s.tipo_descuento = d.tipo_descuento;
      s.descuento = d.descuento;
      s.total = d.total;
      s.horas_ant = d.h_anterior;
      s.horas_act = d.h_actual;
      if (equipo_.vehiculo > 0) {
        if (const auto v = fuel::LeerDatosVehiculo(ctx_, equipo_.vehiculo)) s.vehiculo = *v;
      }
      s.cod_equipo = equipo_.codigo;
      s.tipo_equi = equipo_.tipo;
      s.s_equipo = equipo_.s_tipo;
      fuel::GrabarSalidaCombus(ctx_, s);
      if (EntrePasos) EntrePasos();
      if (antes.existe) {
        calc::ActualizarDepositoCombus(ctx_, d.deposito, calc::TAccionDeposito::Modificar, antes.deposito, valor,
                                       por_cantidad_ ? antes.cantidad : antes.importe);
      } else {
        calc::ActualizarDepositoCombus(ctx_, d.deposito, calc::TAccionDeposito::Anadir, 0, valor, 0);
      }
    } else {
      if (EntrePasos) EntrePasos();
      if (antes.existe) {
        fuel::BorrarSalidaCombus(ctx_, fuel::TDuenoSalida::Equipo, codigo);
        calc::ActualizarDepositoCombus(ctx_, antes.deposito, calc::TAccionDeposito::Eliminar, 0,
                                       por_cantidad_ ? antes.cantidad : antes.importe, 0);
      }
    }
    // The machine's hours from the saved line.
    if (d.h_actual.value_or(0) > 0) calc::ActualizarHorasEquipo(ctx_, equipo_.codigo, *d.h_actual);

    calc::TConsulta limpiar(ctx_, calc::TBase::Principal, {"Update CombusEqui Set Accion = ' '", "Where Codigo = :c"});
    limpiar.Param("c").SetAsInteger(codigo);
    limpiar.Ejecutar();
    uow.Confirmar();
  });
  if (sin_existencias) {
    AvisoCombusEqui(fuel::kCantidadMayorExistencias);
    return false;
  }
  if (!ok) return false;
  codigo_ = codigo;
  return true;
}

bool TEdicionCombusEqui::Eliminar() {
  return warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla combus(ctx_, calc::TBase::Principal, "CombusEqui");
    combus->SetFiltered(false);
    if (!combus->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("CombusEqui " + std::to_string(codigo_) + " no longer exists");
    }
    // Whatever line the sheet shows, the issue row says what goes back.
    if (const TSalidaActual antes = SalidaDeRegistro(ctx_, codigo_); antes.existe) {
      fuel::BorrarSalidaCombus(ctx_, fuel::TDuenoSalida::Equipo, codigo_);
      calc::ActualizarDepositoCombus(ctx_, antes.deposito, calc::TAccionDeposito::Eliminar, 0,
                                     por_cantidad_ ? antes.cantidad : antes.importe, 0);
    }
    combus->Delete();
    if (EntrePasos) EntrePasos();
    uow.Confirmar();
  });
}

bool TEdicionCombusEqui::Aceptar() {
  bool hecho = false;
  if (!warehouse::AceptarEditor(
          modo_, [&] { hecho = Eliminar(); }, [&] { hecho = Guardar(); })) {
    return false;
  }
  if (hecho && modo_ == TModoEdicion::Editar) original_ = datos_;
  return hecho;
}

bool TEdicionCombusEqui::Cancelar() const {
  // A new refuelling always asks: the editor has filled in its date.
  if (modo_ == TModoEdicion::Anadir) return warehouse::ConfirmarCancelar();
  return modo_ == TModoEdicion::Eliminar || !HayCambios() || warehouse::ConfirmarCancelar();
}

}  // namespace equipfuel
