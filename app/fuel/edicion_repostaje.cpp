/*
 * Edits one refuelling line of a vehicle or a machine and keeps its issue row and the tank stock
 * in step with it. ElegirLinea picks the numbered set of columns to work on and has to run before
 * a record is read. Abrir fills datos_ and copies it to original_; the choosing and leaving
 * methods then change datos_ in memory, and HayCambios weighs it against original_. Aceptar leads
 * to Guardar or Eliminar, where the fuel row, the issue row and the stock are written in one
 * transaction, so they change together or not at all.
 */
#include "app/fuel/edicion_repostaje.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/deposito_combus.h"
#include "app/fuel/campos_combus.h"
#include "app/fuel/pruebas_combus.h"
#include "app/kit/documento_lineas.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace fuel {
namespace {

using calc::Entero;
using calc::Numero;
using calc::Texto;

std::string CampoDeLinea(const char* base, int n) { return std::string(base) + std::to_string(n); }

// A catalogue row's name; nullopt when there is none.
std::optional<QString> NombreDeCodigo(const calc::CalcContext& ctx, const char* tabla, const char* campo,
                                      int codigo) {
  // Table and column names cannot be bound as parameters, so they are joined into the text; the
  // callers pass literals. A row with a blank name gives an empty string, not nullopt.
  calc::TConsulta q(
      ctx, calc::TBase::Principal,
      {std::string("Select Codigo, ") + campo + " Into Memory BdTabla from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return Texto(q.Campo(campo));
}

}  // namespace

// The column names are bases that still need the line number. The two closing flags turn on the
// comparison by text in HayCambios and the removal of the linked route row in Eliminar;
// RepostajeEquipo has both off.
const TDuenoRepostaje& RepostajeVehiculo() {
  static const TDuenoRepostaje d{"Combustible",    "H_ANTERIOR",   "H_ACTUAL",
                                 "HORAS_TRABAJO_", "S_FORMA_PAGO", TDuenoSalida::Vehiculo,
                                 kHorasMenores,    true,           true};
  return d;
}

const TDuenoRepostaje& RepostajeEquipo() {
  static const TDuenoRepostaje d{"CombusEqui",
                                 "HORAS_ANT",
                                 "HORAS_ACT",
                                 "HORAS_TRABAJO",
                                 "S_FORMAPAGO",
                                 TDuenoSalida::Equipo,
                                 "Las Horas finales son menores que lss Horas iniciales",
                                 false,
                                 false};
  return d;
}

// A code without a row returns false before anything is assigned, so the line keeps its earlier
// pump.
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
  // Cut to 20 characters, as LeerRegistro does with the stored text, so picking the same method
  // again does not count as a change.
  d.s_forma_pago = nombre->left(20);
  return true;
}

void QuitarFormaPagoLinea(TLineaRepostaje& d) {
  d.forma_pago = 0;
  d.s_forma_pago.clear();
}

bool ElegirConductorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo) {
  const auto nombre = NombreDeCodigo(ctx, "Conductores", "Conductor", codigo);
  // Unlike the pump and payment lookups, this one also refuses a row whose name is blank.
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
  // The discount amount and the total keep their former values here until something recalculates
  // them.
  d.cod_descuento = codigo;
  d.tipo_descuento = Numero(q.Campo("Descuento"));
  return true;
}

// Both settings are copied once, so the checks and the writing of one edit follow the same rules
// from start to end.
TEdicionRepostaje::TEdicionRepostaje(const calc::CalcContext& ctx, const TDuenoRepostaje& dueno,
                                     TModoEdicion modo, int codigo)
    : ctx_(ctx), dueno_(dueno), modo_(modo), codigo_(codigo) {
  vales_ = ctx_.Config().Vales_Combus;
  por_cantidad_ = ctx_.Config().F_Cantidad;
}

void TEdicionRepostaje::ElegirLinea(const std::vector<calc::TCombusAsignado>& combustibles, int pagina) {
  calc::FuelPageSet set;
  calc::TPaginas paginas;
  calc::PestanasPorOrden(combustibles, set, paginas);
  // The tab number is turned into a position in the ordered set of fuels, which is empty when the
  // owner has no fuel for that tab.
  const std::optional<int> indice = calc::PaginaEditor(set, pagina);
  if (!indice)
    throw std::runtime_error(std::string(dueno_.tabla) + ": the owner has no fuel line for this tab");
  const calc::TPestanaCombus& p = set.paginas[static_cast<std::size_t>(*indice)];
  linea_ = *indice + 1;
  orden_ = p.OrdenCombus;
  cod_combus_ = p.CodCombus;
  nombre_combus_ = p.NombreCombus;
}

void TEdicionRepostaje::Abrir() {
  if (modo_ == TModoEdicion::Anadir) {
    codigo_ = 0;
    datos_.fecha = ctx_.Hoy();
    AbrirNueva();
  } else {
    LeerRegistro();
  }
  // The copy is taken after the defaults or the record are in, so values proposed while opening do
  // not count as changes and cancelling an untouched editor asks nothing.
  original_ = datos_;
}

std::string TEdicionRepostaje::Campo(const char* base) const { return CampoDeLinea(base, linea_); }

void TEdicionRepostaje::Aviso(const char* texto) {
  common::MostrarMensaje("Atención", texto, common::TipoMensaje::Atencion);
}

QString TEdicionRepostaje::Titulo() const {
  const char* accion = modo_ == TModoEdicion::Anadir   ? "Añadir Combustible  "
                       : modo_ == TModoEdicion::Editar ? "Editar Combustible  "
                                                       : "Eliminar Combustible  ";
  return QString(accion) + TextoDueno();
}

void TEdicionRepostaje::LeerRegistro() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select * Into Memory BdTabla From ") + dueno_.tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo_);
  q.Abrir();
  if (q.q().IsEmpty())
    throw std::runtime_error(std::string(dueno_.tabla) + " " + std::to_string(codigo_) + " not found");
  // Each base name gets the chosen line's suffix, so one body reads whichever line is selected.
  const auto c = [&](const char* base) -> engine::TField& { return q.Campo(Campo(base)); };
  TLineaRepostaje& d = datos_;
  d.fecha = calc::Fecha(c("FECHA"));
  d.h_anterior = LeerNum(c(dueno_.h_anterior));
  d.h_actual = LeerNum(c(dueno_.h_actual));
  d.horas_trabajo = LeerNum(c(dueno_.horas_trabajo));
  // A null flag is read as an outside pump. This also leaves propio with a value, which the
  // dereference further down needs.
  d.propio = !c("COMBUS_PROPIO").IsNull() && c("COMBUS_PROPIO").AsBoolean();
  d.cantidad = LeerNum(c("CANTIDAD"));
  d.precio = LeerNum(c("PRECIO"));
  d.importe = LeerNum(c("IMPORTE"));
  d.cod_descuento = Entero(c("COD_DESCUENTO_"));
  d.tipo_descuento = LeerNum(c("TIPO_DESCUENTO_"));
  d.descuento = LeerNum(c("DESCUENTO_"));
  d.total = LeerNum(c("TOTAL_"));
  d.forma_pago = Entero(c("FORMA_PAGO"));
  d.s_forma_pago = Texto(c(dueno_.s_forma_pago)).left(20);
  d.repostado_por = Entero(c("REPOSTADO_POR"));
  d.s_repos_por = Texto(c("S_REPOS_POR")).left(40);
  d.notas = Texto(c("NOTAS_"));
  // The fuel stored with the line takes precedence over the one ElegirLinea took from the tab;
  // without a stored code the tab's fuel stays.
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
  LeerDueno(q.q());
}

std::optional<TStockDeposito> TEdicionRepostaje::LeerDeposito(int codigo) const {
  // A line without a tank has code 0, which ends here without a query. Callers must tell nullopt,
  // no such tank, from a tank whose quantity is 0.
  if (codigo <= 0) return std::nullopt;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbDepCombus From DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return TStockDeposito{Numero(q.Campo("CANTIDAD")), Numero(q.Campo("IMPORTE_MONEDA")),
                        Numero(q.Campo("CONTADOR_DEPO")), Numero(q.Campo("PRECIO"))};
}

std::optional<TStockDeposito> TEdicionRepostaje::StockDeposito() const {
  if (!Propio()) return std::nullopt;
  return LeerDeposito(datos_.deposito);
}

bool TEdicionRepostaje::ElegirDeposito(int codigo) {
  // Tanks belong to own fuel, so a line on an outside pump is refused and stays unchanged.
  if (!Propio()) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, Deposito, Combustible, Precio Into Memory BdDepos From DepoCombus",
                     "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  // A tank with no fuel recorded leaves the line's fuel code as it was.
  if (Entero(q.Campo("Combustible")) > 0) cod_combus_ = Entero(q.Campo("Combustible"));
  datos_.deposito = codigo;
  datos_.s_deposito = Texto(q.Campo("Deposito")).left(20);
  PrecioDeposito(Numero(q.Campo("Precio")));
  return true;
}

// Switching the source drops the choice of the other side, because a saved line names either a
// tank or a pump.
void TEdicionRepostaje::ElegirPropio(bool propio) {
  TLineaRepostaje& d = datos_;
  d.propio = propio;
  if (propio) {
    d.surtidor = 0;
    d.s_surtidor.clear();
    ProponerDeposito();
    return;
  }
  d.deposito = 0;
  d.s_deposito.clear();
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, Deposito Into Memory BdTabla from OtrosDepCombus"});
  q.Abrir();
  // A pump is filled in when the table has exactly one; with two or more, the user has to choose,
  // and PuedeAceptar holds back an added line until its pump name is set.
  if (q.q().RecordCount() == 1) {
    d.surtidor = Entero(q.Campo("Codigo"));
    d.s_surtidor = Texto(q.Campo("Deposito")).left(20);
  }
  d.importe.reset();
  PrecioDeposito(0);
}

bool TEdicionRepostaje::ElegirSurtidor(int codigo) {
  return !Propio() && ElegirSurtidorLinea(ctx_, datos_, codigo);
}
bool TEdicionRepostaje::ElegirFormaPago(int codigo) { return ElegirFormaPagoLinea(ctx_, datos_, codigo); }
void TEdicionRepostaje::QuitarFormaPago() { QuitarFormaPagoLinea(datos_); }
bool TEdicionRepostaje::ElegirConductor(int codigo) { return ElegirConductorLinea(ctx_, datos_, codigo); }
void TEdicionRepostaje::QuitarConductor() { QuitarConductorLinea(datos_); }

void TEdicionRepostaje::SalirKmActual() {
  TLineaRepostaje& d = datos_;
  if (!d.km_actual) return;
  // A reading of 0 counts as not given and leaves no distance. From 1200 to 1500 the distance is
  // 300.
  if (*d.km_actual != 0) {
    d.recorrido = *d.km_actual - d.km_anterior.value_or(0);
  } else {
    d.recorrido.reset();
  }
  // A reading below the previous one also clears the distance just worked out: from 1200 to 1000
  // the -200 is dropped after the notice. A missing previous reading counts as 0.
  if (*d.km_actual < d.km_anterior.value_or(0)) {
    Aviso(kKmMenores);
    d.recorrido.reset();
  }
}

void TEdicionRepostaje::SalirHorasActuales() {
  TLineaRepostaje& d = datos_;
  if (!d.h_actual) return;
  // From 100 to 108 gives 8 hours. As with the distance, 0 means no reading and a missing previous
  // reading counts as 0.
  if (*d.h_actual != 0) {
    d.horas_trabajo = *d.h_actual - d.h_anterior.value_or(0);
  } else {
    d.horas_trabajo.reset();
  }
  // The notice does not clear the difference: from 100 to 90 the line keeps -10 hours, whereas
  // SalirKmActual drops a negative distance.
  if (d.h_anterior.value_or(0) > *d.h_actual) Aviso(dueno_.horas_menores);
}

bool TEdicionRepostaje::HayCambios() const {
  // The values the edit compares: not the amount, discount amount, total,
  // distance or hours worked, which follow from the others.
  const bool por_texto = dueno_.cambio_por_texto;
  // Takes the line by value, so the fields are blanked on copies and neither datos_ nor original_
  // is touched.
  const auto comparado = [por_texto](TLineaRepostaje l) {
    l.importe.reset();
    l.descuento.reset();
    l.total.reset();
    l.recorrido.reset();
    l.horas_trabajo.reset();
    // Here the names decide and the codes are ignored: choosing another tank with the same name is
    // no change. Owners without this flag compare the codes as well.
    if (por_texto) {
      l.cod_descuento = 0;
      l.deposito = l.surtidor = l.forma_pago = l.repostado_por = 0;
    }
    return l;
  };
  return !(comparado(datos_) == comparado(original_));
}

bool TEdicionRepostaje::PuedeAceptar() const {
  const TLineaRepostaje& d = datos_;
  switch (modo_) {
    case TModoEdicion::Anadir:
      // A new line needs a decision on own or outside fuel, a valid date, a quantity and the name
      // of the matching source. A quantity of 0 passes, since the test is for presence.
      return d.propio.has_value() && d.fecha.isValid() && d.cantidad.has_value() &&
             !(Propio() ? d.s_deposito : d.s_surtidor).isEmpty();
    case TModoEdicion::Editar:
      // An edit that changes nothing cannot be accepted, nor can one that differs only in a
      // derived figure such as the total.
      return d.cantidad.has_value() && HayCambios();
    case TModoEdicion::Eliminar:
      return true;
  }
  return false;
}

void TEdicionRepostaje::EscribirLinea(engine::TDataSet& f) const {
  const TLineaRepostaje& d = datos_;
  const auto C = [this](const char* base) { return Campo(base); };
  for (int otra = 1; otra <= 3; ++otra) {
    if (otra != linea_) f.FieldByName(CampoDeLinea("FECHA", otra)).Clear();
  }
  PonerFecha(f, C("FECHA").c_str(), d.fecha);
  PonerNum(f, C(dueno_.h_anterior).c_str(), d.h_anterior);
  PonerNum(f, C(dueno_.h_actual).c_str(), d.h_actual);
  PonerNum(f, C(dueno_.horas_trabajo).c_str(), d.horas_trabajo);
  PonerNum(f, C("CANTIDAD").c_str(), d.cantidad);
  PonerNum(f, C("PRECIO").c_str(), d.precio);
  PonerNum(f, C("IMPORTE").c_str(), d.importe);
  // No discount is stored as NULL, while the payment and driver codes below are stored as 0 when
  // none is chosen.
  PonerEntero(f, C("COD_DESCUENTO_").c_str(),
              d.cod_descuento > 0 ? std::optional<int>(d.cod_descuento) : std::nullopt);
  PonerNum(f, C("TIPO_DESCUENTO_").c_str(), d.tipo_descuento);
  PonerNum(f, C("DESCUENTO_").c_str(), d.descuento);
  PonerNum(f, C("TOTAL_").c_str(), d.total);
  PonerTexto(f, C("NOTAS_").c_str(), d.notas);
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
  // With vouchers in use the payment code is left alone, and the text column written next holds
  // what Guardar checks for repeats.
  if (!vales_) f.FieldByName(C("FORMA_PAGO")).SetAsInteger(d.forma_pago);
  PonerTexto(f, C(dueno_.s_forma_pago).c_str(), d.s_forma_pago.left(20));
  f.FieldByName(C("REPOSTADO_POR")).SetAsInteger(d.repostado_por);
  PonerTexto(f, C("S_REPOS_POR").c_str(), d.s_repos_por);
  f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  // The mark tells an added row from a modified one while the transaction runs; Guardar blanks it
  // before confirming.
  PonerTexto(f, "ACCION", modo_ == TModoEdicion::Anadir ? "A" : "M");
}

bool TEdicionRepostaje::Guardar() {
  const TLineaRepostaje& d = datos_;
  // An edit that keeps its voucher text skips the search, which would otherwise find the line's
  // own row and report it as repeated.
  if (vales_ && !(modo_ == TModoEdicion::Editar && d.s_forma_pago == original_.s_forma_pago) &&
      ValeCombusExiste(ctx_, dueno_.tabla, Campo(dueno_.s_forma_pago), d.s_forma_pago)) {
    Aviso(kValeRepetido);
    return false;
  }
  bool sin_existencias = false;
  // The new code stays in a local until the save succeeds, so a failed attempt does not leave
  // codigo_ pointing at a row that was not kept.
  int codigo = codigo_;
  const bool ok = warehouse::ConReintento([&] {
    // Reset at the start of the body, so a repeated attempt does not inherit the shortage found by
    // an earlier one.
    sin_existencias = false;
    calc::TUnidadTrabajo uow(ctx_);
    RefrescarDueno();
    // What the line drew before has to be read ahead of the writes below, which replace it.
    const TLoSacado antes = modo_ == TModoEdicion::Editar ? SacadoAntes() : TLoSacado{};
    const double valor = ValorSalida();
    if (!vales_ && Propio()) {
      // An edit on the tank it drew on needs only what it adds; a new
      // line, or one moved to another tank, needs all of it.
      const bool mismo = antes.existe && antes.deposito == d.deposito;
      // A line that drew 40 and now draws 55 from the same tank asks for 15; moved to another
      // tank, it asks for the full 55. Leaving here skips Confirmar, and nothing has been posted
      // yet.
      if (!ExistenciasDepositoCombus(ctx_, d.deposito, mismo ? valor - antes.valor : valor)) {
        sin_existencias = true;
        return;
      }
    }
    calc::TTabla combus(ctx_, calc::TBase::Principal, dueno_.tabla);
    // The filter is switched off so that Locate can reach the row whatever filter the table
    // carries.
    combus->SetFiltered(false);
    if (modo_ == TModoEdicion::Anadir) {
      combus->Append();
    } else {
      if (!combus->Locate("CODIGO", codigo_)) {
        throw std::runtime_error(std::string(dueno_.tabla) + " " + std::to_string(codigo_) +
                                 " no longer exists");
      }
      combus->Edit();
    }
    EscribirLinea(combus.t());
    EscribirDueno(combus.t());
    combus->Post();
    codigo = Entero(combus.Campo("CODIGO"));

    // The issue row carries the code the post gave; the stock moves from
    // what the line drew before to what it draws now.
    if (Propio()) {
      TSalidaCombus s;
      s.dueno = dueno_.salida;
      s.codigo_dueno = codigo;
      s.fecha = d.fecha;
      s.deposito = d.deposito;
      s.s_deposito = d.s_deposito;
      s.combustible = cod_combus_;
      s.s_combustible = nombre_combus_;
      s.cantidad = d.cantidad.value_or(0);
      s.precio = d.precio.value_or(0);
      s.tipo_descuento = d.tipo_descuento;
      s.descuento = d.descuento;
      s.total = d.total;
      CompletarSalida(s);
      GrabarSalidaCombus(ctx_, s);
      // The hook runs with the issue row written and the stock not yet moved, inside the open
      // transaction.
      if (EntrePasos) EntrePasos();
      if (antes.existe) {
        // Passing the former tank and amount along with the new ones lets one call cover both a
        // changed amount and a change of tank.
        calc::ActualizarDepositoCombus(ctx_, d.deposito, calc::TAccionDeposito::Modificar, antes.deposito,
                                       valor, antes.valor);
      } else {
        calc::ActualizarDepositoCombus(ctx_, d.deposito, calc::TAccionDeposito::Anadir, 0, valor, 0);
      }
    } else {
      if (EntrePasos) EntrePasos();
      // A line moved from a tank to a pump must lose its issue row, and the amount it had drawn
      // goes back to the tank it came from, not to the one in datos_.
      if (modo_ == TModoEdicion::Editar) BorrarSalidaCombus(ctx_, dueno_.salida, codigo);
      if (antes.existe) {
        calc::ActualizarDepositoCombus(ctx_, antes.deposito, calc::TAccionDeposito::Eliminar, 0, antes.valor,
                                       0);
      }
    }
    // Runs after the stock has moved but before Confirmar, so what it writes is kept or lost with
    // the rest.
    TrasGuardar(combus.t());

    calc::TConsulta limpiar(
        ctx_, calc::TBase::Principal,
        {std::string("Update ") + dueno_.tabla + " Set Accion = ' '", "Where Codigo = :c"});
    limpiar.Param("c").SetAsInteger(codigo);
    limpiar.Ejecutar();
    uow.Confirmar();
  });
  // The shortage is reported out here, once the unit of work has closed, so no transaction stays
  // open while the user reads the notice.
  if (sin_existencias) {
    Aviso(kCantidadMayorExistencias);
    return false;
  }
  if (!ok) return false;
  codigo_ = codigo;
  return true;
}

bool TEdicionRepostaje::Eliminar() {
  return warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla combus(ctx_, calc::TBase::Principal, dueno_.tabla);
    combus->SetFiltered(false);
    if (!combus->Locate("CODIGO", codigo_)) {
      throw std::runtime_error(std::string(dueno_.tabla) + " " + std::to_string(codigo_) +
                               " no longer exists");
    }
    // The draw is worked out from the row about to be deleted, not from datos_, so unsaved values
    // in the editor do not affect the stock given back.
    if (const TLoSacado antes = SacadoAlBorrar(combus.t()); antes.existe) {
      BorrarSalidaCombus(ctx_, dueno_.salida, codigo_);
      calc::ActualizarDepositoCombus(ctx_, antes.deposito, calc::TAccionDeposito::Eliminar, 0, antes.valor,
                                     0);
    }
    // The route code must be taken while the row still exists; after Delete the table no longer
    // stands on it. Owners without routes use 0, which skips the deletion below.
    const int ruta = dueno_.rutas ? Entero(combus.Campo("COD_COMBUS_RUTA")) : 0;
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

bool TEdicionRepostaje::Aceptar() {
  const bool hecho = warehouse::AceptarEditorHecho(
      modo_, [this] { return Eliminar(); }, [this] { return Guardar(); });
  if (hecho && modo_ == TModoEdicion::Editar) {
    // The saved values become the new baseline, so HayCambios turns false and a later cancel asks
    // nothing. It is done before TrasAceptar so that step already sees the edit as settled.
    original_ = datos_;
    TrasAceptar();
  }
  return hecho;
}

// The question is put only when there are changes to lose; otherwise the first test settles it.
bool TEdicionRepostaje::Cancelar() const { return !HayCambios() || warehouse::ConfirmarCancelar(); }

bool TEdicionRepostaje::Escapar() const {
  // Nothing staged to undo: the record is written only by Aceptar.
  calc::TTablasEscritas escritas;
  return kit::EscaparEdicion(nullptr, escritas);
}

}  // namespace fuel
