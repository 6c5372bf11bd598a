#include "app/fuel/repostaje.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/deposito_combus.h"
#include "app/calc/pestanas_combus.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/importes_combus.h"
#include "app/fuel/pruebas_combus.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace fuel {
namespace {

using calc::Entero;
using calc::Numero;
using calc::Texto;

// The field of fuel line n: "CANTIDAD" 2 -> "CANTIDAD2".
std::string CampoLinea(const char* base, int n) { return std::string(base) + std::to_string(n); }

void AvisoRepostaje(const char* texto) {
  common::MostrarMensaje("Atención", texto, common::TipoMensaje::Atencion);
}

}  // namespace

TEdicionCombustible::TEdicionCombustible(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo,
                                         int pagina, int codigo)
    : ctx_(ctx), modo_(modo), vehiculo_codigo_(vehiculo), codigo_(codigo) {
  vales_ = ctx_.Config().Vales_Combus;
  por_cantidad_ = ctx_.Config().F_Cantidad;
  const auto v = LeerDatosVehiculo(ctx_, vehiculo);
  if (!v) throw std::runtime_error("Matriculas " + std::to_string(vehiculo) + " not found");
  vehiculo_ = *v;
  calc::FuelPageSet set;
  calc::TPaginas paginas;
  calc::PestanasPorOrden(calc::CombustiblesVehiculo(ctx_, vehiculo), set, paginas);
  const std::optional<int> indice = calc::PaginaEditor(set, pagina);
  if (!indice) throw std::runtime_error("the vehicle has no fuel line for this page");
  const calc::TPestanaCombus& p = set.paginas[static_cast<std::size_t>(*indice)];
  linea_ = *indice + 1;
  orden_ = p.OrdenCombus;
  cod_combus_ = p.CodCombus;
  nombre_combus_ = p.NombreCombus;
  if (modo_ == TModoEdicion::Anadir) {
    codigo_ = 0;
    AbrirNueva();
  } else {
    LeerRegistro();
  }
  original_ = datos_;
}

QString TEdicionCombustible::Titulo() const {
  const char* accion = modo_ == TModoEdicion::Anadir   ? "Añadir Combustible  "
                       : modo_ == TModoEdicion::Editar ? "Editar Combustible  "
                                                       : "Eliminar Combustible  ";
  return QString(accion) + vehiculo_.s_marca + " " + vehiculo_.s_modelo + ", " + vehiculo_.matricula;
}

void TEdicionCombustible::AbrirNueva() {
  TLineaRepostaje& d = datos_;
  d.fecha = ctx_.Hoy();
  // The km and hours after of the line's latest refuelling by date.
  const std::string n = std::to_string(linea_);
  calc::TConsulta ultimo(
      ctx_, calc::TBase::Principal,
      {"Select Km_Actual" + n + ", H_Actual" + n + ", Fecha" + n, "Into Memory BdCombus From Combustible",
       "Where Matricula = :Matri and Orden_Combus" + n + " = :Orden", "ORDER BY Fecha" + n});
  ultimo.Param("Matri").SetAsInteger(vehiculo_codigo_);
  ultimo.Param("Orden").SetAsInteger(orden_);
  ultimo.Abrir();
  int km = 0;
  double horas = 0;
  if (!ultimo.q().IsEmpty()) {
    ultimo.q().Last();
    km = Entero(ultimo.Campo("Km_Actual" + n));
    horas = Numero(ultimo.Campo("H_Actual" + n));
  }
  if (vehiculo_.kilometros > 0) d.km_anterior = km >= 1 ? km : vehiculo_.kilometros;
  if (vehiculo_.total_horas > 0) d.h_anterior = horas > 0 ? horas : vehiculo_.total_horas;

  // The line's own-tank fuel of the vehicle, with its preferred tank.
  calc::TConsulta pref(
      ctx_, calc::TBase::Principal,
      {"Select Depo_Pref" + n + " Into Memory BdPref from Matriculas", "Where Codigo = :Matri"});
  pref.Param("Matri").SetAsInteger(vehiculo_codigo_);
  pref.Abrir();
  const int preferido = pref.q().IsEmpty() ? 0 : Entero(pref.Campo("Depo_Pref" + n));
  calc::TConsulta usa(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory BdCombusUsa from CombusVehi",
                       "Where Matricula = :Matri and Combus_Propio = True and Orden_Combus = :Orden"});
  usa.Param("Matri").SetAsInteger(vehiculo_codigo_);
  usa.Param("Orden").SetAsInteger(linea_);
  usa.Abrir();
  bool propio = false;
  for (usa.q().First(); !usa.q().Eof(); usa.q().Next()) {
    if (preferido > 0 && Entero(usa.Campo("Depo_Pref")) != preferido) continue;
    propio = true;
    combus_propuesta_ = Entero(usa.Campo("Cod_Combus"));
    if (preferido > 0) deposito_propuesta_ = preferido;
    break;
  }
  ElegirPropio(propio);
  if (ctx_.Config().Combus_Cond && vehiculo_.conductor > 0) ElegirConductor(vehiculo_.conductor);
}

void TEdicionCombustible::LeerRegistro() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdTabla From Combustible", "Where Codigo = :CodCombus"});
  q.Param("CodCombus").SetAsInteger(codigo_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("Combustible " + std::to_string(codigo_) + " not found");
  const int n = linea_;
  const auto c = [&](const char* base) -> engine::TField& { return q.Campo(CampoLinea(base, n)); };
  TLineaRepostaje& d = datos_;
  d.fecha = calc::Fecha(c("FECHA"));
  d.km_anterior = LeerEntero(c("KM_ANTERIOR"));
  d.km_actual = LeerEntero(c("KM_ACTUAL"));
  d.recorrido = LeerEntero(c("RECORRIDO_"));
  d.h_anterior = LeerNum(c("H_ANTERIOR"));
  d.h_actual = LeerNum(c("H_ACTUAL"));
  d.horas_trabajo = LeerNum(c("HORAS_TRABAJO_"));
  d.propio = !c("COMBUS_PROPIO").IsNull() && c("COMBUS_PROPIO").AsBoolean();
  d.cantidad = LeerNum(c("CANTIDAD"));
  d.precio = LeerNum(c("PRECIO"));
  d.importe = LeerNum(c("IMPORTE"));
  d.cod_descuento = Entero(c("COD_DESCUENTO_"));
  d.tipo_descuento = LeerNum(c("TIPO_DESCUENTO_"));
  d.descuento = LeerNum(c("DESCUENTO_"));
  d.total = LeerNum(c("TOTAL_"));
  d.forma_pago = Entero(c("FORMA_PAGO"));
  d.s_forma_pago = Texto(c("S_FORMA_PAGO"));
  d.repostado_por = Entero(c("REPOSTADO_POR"));
  d.s_repos_por = Texto(c("S_REPOS_POR"));
  d.notas = Texto(c("NOTAS_"));
  if (Entero(c("COMBUSTIBLE")) > 0) {
    cod_combus_ = Entero(c("COMBUSTIBLE"));
    nombre_combus_ = Texto(c("S_COMBUSTIBLE"));
  }
  if (*d.propio) {
    d.deposito = Entero(c("DEPOSITO"));
    d.s_deposito = Texto(c("S_DEPOSITO"));
    deposito0_ = d.deposito;
  } else {
    d.surtidor = Entero(c("SURTIDOR"));
    d.s_surtidor = Texto(c("S_SURTIDOR"));
  }
  cantidad0_ = d.cantidad.value_or(0);
  importe0_ = d.importe.value_or(0);
  vale0_ = d.s_forma_pago;
}

std::optional<TStockDeposito> TEdicionCombustible::LeerDeposito(int codigo) const {
  if (codigo <= 0) return std::nullopt;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbDepCombus From DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return TStockDeposito{Numero(q.Campo("CANTIDAD")), Numero(q.Campo("IMPORTE_MONEDA")),
                        Numero(q.Campo("CONTADOR_DEPO")), Numero(q.Campo("PRECIO"))};
}

std::optional<TStockDeposito> TEdicionCombustible::StockDeposito() const {
  if (!Propio()) return std::nullopt;
  return LeerDeposito(datos_.deposito);
}

void TEdicionCombustible::PrecioDepositoLinea() {
  TLineaRepostaje& d = datos_;
  const auto tanque = Propio() ? LeerDeposito(d.deposito) : std::nullopt;
  if (tanque && tanque->precio > 0) {
    d.precio = tanque->precio;
    if (d.cantidad) d.importe = *d.precio * *d.cantidad;
  } else {
    d.precio.reset();
  }
}

void TEdicionCombustible::ElegirPropio(bool propio) {
  TLineaRepostaje& d = datos_;
  d.propio = propio;
  if (propio) {
    d.surtidor = 0;
    d.s_surtidor.clear();
    calc::TConsulta q(
        ctx_, calc::TBase::Principal,
        {"Select Codigo, Deposito, Combustible, Precio", "Into Memory BdDepos From DepoCombus"});
    if (deposito_propuesta_ >= 1) {
      q.Linea("Where Codigo = :c");
      q.Param("c").SetAsInteger(deposito_propuesta_);
    } else {
      q.Linea("Where Combustible = :c");
      q.Param("c").SetAsInteger(combus_propuesta_);
      q.Linea("Order By Codigo");
    }
    q.Abrir();
    if (!q.q().IsEmpty()) {
      d.deposito = Entero(q.Campo("Codigo"));
      d.s_deposito = Texto(q.Campo("Deposito")).left(20);
      PrecioDepositoLinea();
    }
  } else {
    d.deposito = 0;
    d.s_deposito.clear();
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Codigo, Deposito Into Memory BdTabla from OtrosDepCombus"});
    q.Abrir();
    if (q.q().RecordCount() == 1) {
      d.surtidor = Entero(q.Campo("Codigo"));
      d.s_surtidor = Texto(q.Campo("Deposito")).left(20);
    }
    d.precio.reset();
    d.importe.reset();
  }
}

bool TEdicionCombustible::ElegirDeposito(int codigo) {
  if (!Propio()) return false;
  calc::TConsulta q(
      ctx_, calc::TBase::Principal,
      {"Select Codigo, Deposito, Combustible Into Memory BdDepos From DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  if (Entero(q.Campo("Combustible")) > 0) cod_combus_ = Entero(q.Campo("Combustible"));
  datos_.deposito = codigo;
  datos_.s_deposito = Texto(q.Campo("Deposito")).left(20);
  PrecioDepositoLinea();
  return true;
}

namespace {

// A catalogue row's code and name; nullopt when there is none.
std::optional<QString> NombreDeCodigo(const calc::CalcContext& ctx, const char* tabla, const char* campo,
                                      int codigo) {
  calc::TConsulta q(
      ctx, calc::TBase::Principal,
      {std::string("Select Codigo, ") + campo + " Into Memory BdTabla from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return Texto(q.Campo(campo));
}

}  // namespace

bool ElegirSurtidorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo) {
  const auto nombre = NombreDeCodigo(ctx, "OtrosDepCombus", "Deposito", codigo);
  if (!nombre) return false;
  d.surtidor = codigo;
  d.s_surtidor = nombre->left(20);
  return true;
}

bool ElegirFormaPagoLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo) {
  const auto nombre = NombreDeCodigo(ctx, "FormaPagoCombus", "Forma_Pago", codigo);
  if (!nombre) return false;
  d.forma_pago = codigo;
  d.s_forma_pago = nombre->left(20);
  return true;
}

void QuitarFormaPagoLinea(TLineaRepostaje& d) {
  d.forma_pago = 0;
  d.s_forma_pago.clear();
}

bool ElegirConductorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo) {
  const auto nombre = NombreDeCodigo(ctx, "Conductores", "Conductor", codigo);
  if (!nombre || nombre->isEmpty()) return false;
  d.repostado_por = codigo;
  d.s_repos_por = nombre->left(40);
  return true;
}

void QuitarConductorLinea(TLineaRepostaje& d) {
  d.repostado_por = 0;
  d.s_repos_por.clear();
}

bool ElegirDescuentoLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Descuento Into Memory BdTabla from Descuentos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  d.cod_descuento = codigo;
  d.tipo_descuento = Numero(q.Campo("Descuento"));
  return true;
}

bool TEdicionCombustible::ElegirSurtidor(int codigo) { return ElegirSurtidorLinea(ctx_, datos_, codigo); }
bool TEdicionCombustible::ElegirFormaPago(int codigo) { return ElegirFormaPagoLinea(ctx_, datos_, codigo); }
void TEdicionCombustible::QuitarFormaPago() { QuitarFormaPagoLinea(datos_); }
bool TEdicionCombustible::ElegirConductor(int codigo) { return ElegirConductorLinea(ctx_, datos_, codigo); }
void TEdicionCombustible::QuitarConductor() { QuitarConductorLinea(datos_); }

bool TEdicionCombustible::ElegirDescuento(int codigo) {
  if (!ElegirDescuentoLinea(ctx_, datos_, codigo)) return false;
  TLineaRepostaje& d = datos_;
  if (d.importe.value_or(0) > 0) {
    const TImportesLinea l = ImportesLinea(1.0, *d.importe, *d.tipo_descuento);
    d.descuento = l.descuento;
    d.total = l.total;
  }
  return true;
}

void TEdicionCombustible::QuitarDescuento() {
  TLineaRepostaje& d = datos_;
  d.cod_descuento = 0;
  d.tipo_descuento.reset();
  d.descuento.reset();
  d.total = d.importe;
}

void TEdicionCombustible::SalirCantidad() {
  TLineaRepostaje& d = datos_;
  if (!d.cantidad || !d.precio) return;
  if (!por_cantidad_ || Propio()) {
    d.importe = *d.precio * *d.cantidad;
    d.total = d.importe;
  }
}

void TEdicionCombustible::SalirPrecio() {
  TLineaRepostaje& d = datos_;
  if (!d.cantidad || !d.precio) return;
  d.importe = *d.precio * *d.cantidad;
  d.total = d.importe;
}

void TEdicionCombustible::SalirImporte() {
  TLineaRepostaje& d = datos_;
  if (Propio()) return;
  if (d.cantidad.value_or(0) > 0 && d.precio.value_or(0) == 0 && d.importe) {
    d.precio = *d.importe / *d.cantidad;
  }
  if (!d.total || d.tipo_descuento.value_or(0) == 0) d.total = d.importe;
}

void TEdicionCombustible::SalirDescuento() {
  TLineaRepostaje& d = datos_;
  if (d.tipo_descuento.value_or(0) == 0 && d.descuento.value_or(0) > 0) {
    d.total = d.importe.value_or(0) - *d.descuento;
  }
}

void TEdicionCombustible::SalirKmActual() {
  TLineaRepostaje& d = datos_;
  if (!d.km_actual) return;
  if (*d.km_actual != 0) {
    d.recorrido = *d.km_actual - d.km_anterior.value_or(0);
  } else {
    d.recorrido.reset();
  }
  if (*d.km_actual < d.km_anterior.value_or(0)) {
    AvisoRepostaje(kKmMenores);
    d.recorrido.reset();
  }
}

void TEdicionCombustible::SalirHorasActuales() {
  TLineaRepostaje& d = datos_;
  if (!d.h_actual) return;
  if (*d.h_actual != 0) {
    d.horas_trabajo = *d.h_actual - d.h_anterior.value_or(0);
  } else {
    d.horas_trabajo.reset();
  }
  if (d.h_anterior.value_or(0) > *d.h_actual) AvisoRepostaje(kHorasMenores);
}

bool TEdicionCombustible::HayCambios() const {
  // The values the edit compares: not the amount, discount amount, total,
  // distance or hours worked, which follow from the others.
  const auto comparado = [](TLineaRepostaje l) {
    l.importe.reset();
    l.descuento.reset();
    l.total.reset();
    l.recorrido.reset();
    l.horas_trabajo.reset();
    l.cod_descuento = 0;
    l.deposito = l.surtidor = l.forma_pago = l.repostado_por = 0;
    return l;
  };
  return !(comparado(datos_) == comparado(original_));
}

bool TEdicionCombustible::PuedeAceptar() const {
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

bool TEdicionCombustible::ValeRepetido() const {
  const QString& vale = datos_.s_forma_pago;
  if (modo_ == TModoEdicion::Editar && vale == vale0_) return false;
  return ValeCombusExiste(ctx_, linea_, vale);
}

bool TEdicionCombustible::HayExistencias() const {
  const TLineaRepostaje& d = datos_;
  const double valor = por_cantidad_ ? d.cantidad.value_or(0) : d.importe.value_or(0);
  const double valor0 = por_cantidad_ ? cantidad0_ : importe0_;
  // An edit on the tank it opened with needs only what it adds; a new
  // line, or one moved to another tank, needs all of it.
  const bool mismo = modo_ == TModoEdicion::Editar && deposito0_ > 0 && deposito0_ == d.deposito;
  const double necesario = mismo ? valor - valor0 : valor;
  return ExistenciasDepositoCombus(ctx_, d.deposito, necesario);
}

bool TEdicionCombustible::Guardar() {
  const TLineaRepostaje& d = datos_;
  if (vales_) {
    if (ValeRepetido()) {
      AvisoRepostaje(kValeRepetido);
      return false;
    }
  }
  bool sin_existencias = false;
  int codigo = codigo_;
  const int n = linea_;
  const auto C = [n](const char* base) { return CampoLinea(base, n); };
  const bool ok = warehouse::ConReintento([&] {
    sin_existencias = false;
    calc::TUnidadTrabajo uow(ctx_);
    const auto v = LeerDatosVehiculo(ctx_, vehiculo_codigo_);
    if (!v) throw std::runtime_error("Matriculas " + std::to_string(vehiculo_codigo_) + " no longer exists");
    vehiculo_ = *v;
    if (!vales_ && Propio() && !HayExistencias()) {
      sin_existencias = true;
      return;
    }
    calc::TTabla combus(ctx_, calc::TBase::Principal, "Combustible");
    combus->SetFiltered(false);
    if (modo_ == TModoEdicion::Anadir) {
      combus->Append();
    } else {
      if (!combus->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("Combustible " + std::to_string(codigo_) + " no longer exists");
      }
      combus->Edit();
    }
    engine::TDataSet& f = combus.t();
    for (int otra = 1; otra <= 3; ++otra) {
      if (otra != n) f.FieldByName(CampoLinea("FECHA", otra)).Clear();
    }
    PonerFecha(f, C("FECHA").c_str(), d.fecha);
    PonerEntero(f, C("KM_ANTERIOR").c_str(), d.km_anterior);
    PonerEntero(f, C("KM_ACTUAL").c_str(), d.km_actual);
    PonerEntero(f, C("RECORRIDO_").c_str(), d.recorrido);
    PonerNum(f, C("H_ANTERIOR").c_str(), d.h_anterior);
    PonerNum(f, C("H_ACTUAL").c_str(), d.h_actual);
    PonerNum(f, C("HORAS_TRABAJO_").c_str(), d.horas_trabajo);
    PonerNum(f, C("CANTIDAD").c_str(), d.cantidad);
    PonerNum(f, C("PRECIO").c_str(), d.precio);
    PonerNum(f, C("IMPORTE").c_str(), d.importe);
    PonerEntero(f, C("COD_DESCUENTO_").c_str(),
                d.cod_descuento > 0 ? std::optional<int>(d.cod_descuento) : std::nullopt);
    PonerNum(f, C("TIPO_DESCUENTO_").c_str(), d.tipo_descuento);
    PonerNum(f, C("DESCUENTO_").c_str(), d.descuento);
    PonerNum(f, C("TOTAL_").c_str(), d.total);
    PonerTexto(f, C("NOTAS_").c_str(), d.notas);
    f.FieldByName("MATRICULA").SetAsInteger(vehiculo_codigo_);
    PonerTexto(f, "S_MATRICULA", vehiculo_.matricula);
    f.FieldByName(C("COMBUSTIBLE")).SetAsInteger(cod_combus_);
    PonerTexto(f, C("S_COMBUSTIBLE").c_str(), nombre_combus_.left(20));
    f.FieldByName(C("COMBUS_PROPIO")).SetAsBoolean(Propio());
    if (Propio()) {
      f.FieldByName(C("DEPOSITO")).SetAsInteger(d.deposito);
      PonerTexto(f, C("S_DEPOSITO").c_str(), d.s_deposito);
      PonerTexto(f, C("S_COMBUS_PROPIO").c_str(), "SI");
    } else {
      f.FieldByName(C("SURTIDOR")).SetAsInteger(d.surtidor);
      PonerTexto(f, C("S_SURTIDOR").c_str(), d.s_surtidor);
      PonerTexto(f, C("S_COMBUS_PROPIO").c_str(), "NO");
      // An outside pump draws on no tank.
      f.FieldByName(C("DEPOSITO")).Clear();
      f.FieldByName(C("S_DEPOSITO")).Clear();
    }
    f.FieldByName(C("ORDEN_COMBUS")).SetAsInteger(orden_);
    const double cantidad = d.cantidad.value_or(0);
    if (const auto km = ConsumoPor100Km(cantidad, d.recorrido.value_or(0))) {
      f.FieldByName(C("CONSUMO_MEDIO_KM_")).SetAsFloat(*km);
    }
    if (const auto h = ConsumoPorHora(cantidad, d.horas_trabajo.value_or(0))) {
      f.FieldByName(C("CONSUMO_MEDIO_H_")).SetAsFloat(*h);
    }
    if (!vales_) f.FieldByName(C("FORMA_PAGO")).SetAsInteger(d.forma_pago);
    PonerTexto(f, C("S_FORMA_PAGO").c_str(), d.s_forma_pago.left(20));
    f.FieldByName(C("REPOSTADO_POR")).SetAsInteger(d.repostado_por);
    PonerTexto(f, C("S_REPOS_POR").c_str(), d.s_repos_por);
    f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    PonerTexto(f, "ACCION", modo_ == TModoEdicion::Anadir ? "A" : "M");
    combus->Post();
    codigo = Entero(combus.Campo("CODIGO"));
    const int ruta = Entero(combus.Campo("COD_COMBUS_RUTA"));

    // The issue row and the tank's stock.
    const double valor = por_cantidad_ ? cantidad : d.importe.value_or(0);
    const double valor0 = por_cantidad_ ? cantidad0_ : importe0_;
    if (Propio()) {
      TSalidaCombus s;
      s.dueno = TDuenoSalida::Vehiculo;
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
      s.km_anterior = d.km_anterior;
      s.km_actual = d.km_actual;
      s.vehiculo = vehiculo_;
      GrabarSalidaCombus(ctx_, s);
      if (EntrePasos) EntrePasos();
      if (modo_ == TModoEdicion::Editar && deposito0_ > 0) {
        calc::ActualizarDepositoCombus(ctx_, d.deposito, calc::TAccionDeposito::Modificar, deposito0_, valor,
                                       valor0);
      } else {
        calc::ActualizarDepositoCombus(ctx_, d.deposito, calc::TAccionDeposito::Anadir, 0, valor, 0);
      }
    } else {
      if (EntrePasos) EntrePasos();
      if (modo_ == TModoEdicion::Editar) {
        BorrarSalidaCombus(ctx_, TDuenoSalida::Vehiculo, codigo);
        if (deposito0_ > 0) {
          calc::ActualizarDepositoCombus(ctx_, deposito0_, calc::TAccionDeposito::Eliminar, 0, valor0, 0);
        }
      }
    }

    // The route fuel row the record was made from keeps its key and its
    // own change code.
    if (modo_ == TModoEdicion::Editar && ruta > 0) {
      calc::TTabla rutas(ctx_, calc::TBase::Principal, "CombusRuta");
      rutas->SetFiltered(false);
      if (rutas->Locate("CODIGO", ruta)) {
        rutas->Edit();
        calc::CopiarCamposIguales(combus.t(), rutas.t(), {"CODIGO", "ACCION"});
        rutas->Post();
      }
    }

    calc::TConsulta limpiar(ctx_, calc::TBase::Principal,
                            {"Update Combustible Set Accion = ' '", "Where Codigo = :CodCombus"});
    limpiar.Param("CodCombus").SetAsInteger(codigo);
    limpiar.Ejecutar();
    uow.Confirmar();
  });
  if (sin_existencias) {
    AvisoRepostaje(kCantidadMayorExistencias);
    return false;
  }
  if (!ok) return false;
  codigo_ = codigo;
  return true;
}

bool TEdicionCombustible::Eliminar() {
  return warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla combus(ctx_, calc::TBase::Principal, "Combustible");
    combus->SetFiltered(false);
    if (!combus->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("Combustible " + std::to_string(codigo_) + " no longer exists");
    }
    const int n = linea_;
    const auto campo = [&](const char* base) -> engine::TField& { return combus.Campo(CampoLinea(base, n)); };
    if (!campo("COMBUS_PROPIO").IsNull() && campo("COMBUS_PROPIO").AsBoolean()) {
      BorrarSalidaCombus(ctx_, TDuenoSalida::Vehiculo, codigo_);
      const double valor = por_cantidad_ ? Numero(campo("CANTIDAD")) : Numero(campo("IMPORTE"));
      calc::ActualizarDepositoCombus(ctx_, Entero(campo("DEPOSITO")), calc::TAccionDeposito::Eliminar, 0,
                                     valor, 0);
    }
    const int ruta = Entero(combus.Campo("COD_COMBUS_RUTA"));
    combus->Delete();
    if (EntrePasos) EntrePasos();
    if (ruta > 0) {
      calc::TConsulta q(ctx_, calc::TBase::Principal, {"Delete from CombusRuta", "Where Codigo = :CodRuta"});
      q.Param("CodRuta").SetAsInteger(ruta);
      q.Ejecutar();
    }
    uow.Confirmar();
  });
}

bool TEdicionCombustible::Aceptar() {
  bool hecho = false;
  if (!warehouse::AceptarEditor(
          modo_, [&] { hecho = Eliminar(); }, [&] { hecho = Guardar(); })) {
    return false;
  }
  if (hecho && modo_ == TModoEdicion::Editar) {
    original_ = datos_;
    deposito0_ = Propio() ? datos_.deposito : 0;
    cantidad0_ = datos_.cantidad.value_or(0);
    importe0_ = datos_.importe.value_or(0);
    vale0_ = datos_.s_forma_pago;
  }
  return hecho;
}

bool TEdicionCombustible::Cancelar() const { return !HayCambios() || warehouse::ConfirmarCancelar(); }

}  // namespace fuel
