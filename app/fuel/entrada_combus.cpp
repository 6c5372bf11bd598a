/*
 * Edits one fuel delivery into an own tank and keeps the tank's row in step with it. The
 * constructor fills datos_ from the stored row or, for an add, with today's date; the pick methods
 * change it and Aceptar hands over to Guardar or Eliminar. Both of these write the EntraCombus row
 * first and DepoCombus second, inside one unit of work that counts only once Confirmar is reached.
 * An edit first takes out of the old tank what the delivery had put in, using the figures Leer
 * kept, and then loads the new values. por_cantidad_ decides whether litres and average price or a
 * money balance are moved.
 */
#include "app/fuel/entrada_combus.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/fuel/campos_combus.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace fuel {
namespace {

using calc::Entero;
using calc::Numero;
using calc::Texto;

// The chosen tank is gone: the save stops, the unit of work rolls back.
struct EDepositoNoExiste : std::runtime_error {
  EDepositoNoExiste() : std::runtime_error(kDepositoNoExiste) {}
};

// A catalogue row's name by code; nullopt when there is none.
std::optional<QString> NombreCatalogo(const calc::CalcContext& ctx, const char* tabla, const char* campo,
                                      int codigo) {
  // The table and field names are joined into the statement, so callers pass fixed literals; only
  // the code is bound as a parameter. A row whose name is blank still counts as found, unlike a
  // missing row.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Codigo, ") + campo + " Into Memory BdCatalogo from " + tabla,
                     "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return Texto(q.Campo(campo));
}

// One tank row in edit state (locked and re-read); false when none.
bool EditarDeposito(calc::TTabla& depo, int codigo) {
  // Codes of 0 or below mean no tank and are not looked up. The caller reads the stock after this
  // returns true, so that its sums start from the row as re-read by Edit, and must Post it
  // afterwards.
  if (codigo <= 0 || !depo->Locate("CODIGO", codigo)) return false;
  depo->Edit();
  return true;
}

// Keeps IMPORTE equal to litres times price: 800 litres at 1.5 store 1200. The row must already be
// in edit state, and the caller posts it.
void PonerExistencias(calc::TTabla& depo, double cantidad, double precio) {
  depo.Campo("CANTIDAD").SetAsFloat(cantidad);
  depo.Campo("PRECIO").SetAsFloat(precio);
  depo.Campo("IMPORTE").SetAsFloat(cantidad * precio);
}

}  // namespace

// The mode is taken from the configuration once and holds for the editor's whole life. An add
// drops whatever code was passed, so Codigo() stays 0 until the row is saved. original_ is copied
// after the date is proposed, so an untouched add shows no changes.
TEdicionEntradaCombus::TEdicionEntradaCombus(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : ctx_(ctx), modo_(modo), por_cantidad_(ctx.Config().F_Cantidad), codigo_(codigo) {
  if (modo_ == TModoEdicion::Anadir) {
    codigo_ = 0;
    datos_.fecha = ctx_.Hoy();
    original_ = datos_;
  } else {
    Leer();
  }
}

void TEdicionEntradaCombus::Leer() {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdTabla from EntraCombus", "Where Codigo = :CodEntraCombus"});
  q.Param("CodEntraCombus").SetAsInteger(codigo_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("EntraCombus " + std::to_string(codigo_) + " not found");
  TDatosEntradaCombus& d = datos_;
  d.fecha = calc::Fecha(q.Campo("FECHA"));
  d.deposito = Entero(q.Campo("COD_DEPOSITO"));
  d.s_deposito = Texto(q.Campo("DEPOSITO"));
  d.combustible = Entero(q.Campo("COMBUSTIBLE"));
  d.s_combustible = Texto(q.Campo("S_COMBUSTIBLE"));
  d.proveedor = Entero(q.Campo("PROVEEDOR"));
  d.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
  d.cantidad = LeerNum(q.Campo("CANTIDAD"));
  d.precio_inicial = LeerNum(q.Campo("PRECIO_INICIAL"));
  d.imp_descarga = LeerNum(q.Campo("IMP_DESCARGA"));
  d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
  d.importe_moneda = LeerNum(q.Campo("IMPORTE_MONEDA"));
  // Kept apart from datos_, which the dialog overwrites, so that Guardar can still take back from
  // the old tank what this delivery had put in. p0_ is the stored final price, not the initial
  // price the user types.
  deposito0_ = d.deposito;
  q0_ = Numero(q.Campo("CANTIDAD"));
  p0_ = Numero(q.Campo("PRECIO_FINAL"));
  a0_ = Numero(q.Campo("IMPORTE_MONEDA"));
  original_ = datos_;
}

QString TEdicionEntradaCombus::Titulo() const {
  switch (modo_) {
    case TModoEdicion::Anadir:
      return "Añadir Entrada de Combustible";
    case TModoEdicion::Editar:
      return "Editar Entrada de Combustible";
    case TModoEdicion::Eliminar:
      break;
  }
  return "Eliminar Entrada de Combustible";
}

// The row is looked up before anything is assigned, so an unknown code leaves the earlier pick
// whole. Code and text change together because PuedeAceptar tests the text while Guardar stores
// both.
bool TEdicionEntradaCombus::ElegirDeposito(int codigo) {
  const auto nombre = NombreCatalogo(ctx_, "DepoCombus", "Deposito", codigo);
  if (!nombre) return false;
  datos_.deposito = codigo;
  datos_.s_deposito = nombre->left(20);
  return true;
}

bool TEdicionEntradaCombus::ElegirCombustible(int codigo) {
  const auto nombre = NombreCatalogo(ctx_, "Combustibles", "Combustible", codigo);
  if (!nombre) return false;
  datos_.combustible = codigo;
  datos_.s_combustible = nombre->left(20);
  return true;
}

bool TEdicionEntradaCombus::ElegirProveedor(int codigo) {
  const auto nombre = NombreCatalogo(ctx_, "Proveedores", "Proveedor", codigo);
  if (!nombre) return false;
  datos_.proveedor = codigo;
  datos_.s_proveedor = nombre->left(40);
  return true;
}

void TEdicionEntradaCombus::QuitarProveedor() {
  datos_.proveedor = 0;
  datos_.s_proveedor.clear();
}

double TEdicionEntradaCombus::TasaImpuesto() const {
  return calc::PorcentajeImpuestoReal(ctx_, datos_.tipo_impuesto);
}

// Worked afresh from datos_ at each call, with blank inputs counted as 0, so the figures on show
// and those Guardar stores come from the same calculation.
TImportesEntrada TEdicionEntradaCombus::Importes() const {
  return ImportesEntrada(datos_.cantidad.value_or(0), datos_.precio_inicial.value_or(0), TasaImpuesto(),
                         datos_.imp_descarga.value_or(0));
}

// A deletion needs no values. Otherwise the tests ask whether a number was given, not how large it
// is, so a typed 0 is accepted and a blank is not. Supplier, tax code and unloading cost may stay
// empty.
bool TEdicionEntradaCombus::PuedeAceptar() const {
  if (modo_ == TModoEdicion::Eliminar) return true;
  const TDatosEntradaCombus& d = datos_;
  if (d.s_deposito.isEmpty() || d.s_combustible.isEmpty() || !d.fecha.isValid()) return false;
  if (por_cantidad_) return d.cantidad.has_value() && d.precio_inicial.has_value();
  return d.importe_moneda.has_value();
}

bool TEdicionEntradaCombus::Guardar() {
  bool sin_deposito = false;
  // A local copy takes the new code; codigo_ changes only after the unit of work has succeeded, so
  // a failed add can be accepted again as an add.
  int codigo = codigo_;
  const bool ok = warehouse::ConReintento([&] {
    // Cleared at the start of each attempt, since ConReintento may run this block more than once.
    sin_deposito = false;
    try {
      calc::TUnidadTrabajo uow(ctx_);
      const TDatosEntradaCombus& d = datos_;
      calc::TTabla entra(ctx_, calc::TBase::Principal, "EntraCombus");
      entra->SetFiltered(false);
      if (modo_ == TModoEdicion::Anadir) {
        entra->Append();
      } else {
        if (!entra->Locate("CODIGO", codigo_)) {
          throw std::runtime_error("EntraCombus " + std::to_string(codigo_) + " no longer exists");
        }
        entra->Edit();
      }
      engine::TDataSet& f = entra.t();
      PonerFecha(f, "FECHA", d.fecha);
      // ANIO follows the date: 5 March 2024 stores 2024.
      PonerEntero(f, "ANIO", d.fecha.isValid() ? std::optional<int>(d.fecha.year()) : std::nullopt);
      f.FieldByName("COMBUSTIBLE").SetAsInteger(d.combustible);
      PonerTexto(f, "S_COMBUSTIBLE", d.s_combustible);
      f.FieldByName("COD_DEPOSITO").SetAsInteger(d.deposito);
      PonerTexto(f, "DEPOSITO", d.s_deposito);
      f.FieldByName("PROVEEDOR").SetAsInteger(d.proveedor);
      PonerTexto(f, "S_PROVEEDOR", d.s_proveedor);
      f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
      // Declared outside the branch because the tank step further down needs the final price
      // worked here.
      TImportesEntrada importes;
      if (por_cantidad_) {
        importes = Importes();
        PonerNum(f, "CANTIDAD", d.cantidad);
        PonerNum(f, "PRECIO_INICIAL", d.precio_inicial);
        f.FieldByName("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
        PonerNum(f, "IMP_DESCARGA", d.imp_descarga);
        f.FieldByName("IMPORTE").SetAsFloat(importes.importe);
        f.FieldByName("IMPUESTOS").SetAsFloat(importes.impuestos);
        f.FieldByName("TOTAL").SetAsFloat(importes.total);
        f.FieldByName("PRECIO_FINAL").SetAsFloat(importes.precio_final.value_or(0));
        f.FieldByName("F_CANTIDAD").SetAsBoolean(true);
      } else {
        PonerNum(f, "IMPORTE_MONEDA", d.importe_moneda);
        f.FieldByName("F_MONEDA").SetAsBoolean(true);
      }
      entra->Post();
      // Read after Post, when the row has its definitive code.
      codigo = Entero(entra.Campo("CODIGO"));
      if (EntrePasos) EntrePasos();

      calc::TTabla depo(ctx_, calc::TBase::Principal, "DepoCombus");
      depo->SetFiltered(false);
      const bool edicion = modo_ == TModoEdicion::Editar;
      if (por_cantidad_) {
        const double q = d.cantidad.value_or(0), p = importes.precio_final.value_or(0);
        double previo = 0;
        // An edit first undoes the old load. With 1000 litres in the tank and an old delivery of
        // 200, it is left at 800, at the price PrecioMedioSalida gives. An old tank that no longer
        // exists is passed over, and previo then stays 0, as it does for an add.
        if (edicion && EditarDeposito(depo, deposito0_)) {
          const double Q = Numero(depo.Campo("CANTIDAD")), P = Numero(depo.Campo("PRECIO"));
          previo = PrecioMedioSalida(Q, P, q0_, p0_);
          PonerExistencias(depo, Q - q0_, previo);
          // Posted before the next lookup because both steps may concern the same tank: the second
          // one must read the 800 litres left here, so a new quantity of 300 ends at 1100.
          depo->Post();
        }
        // Unlike the old tank, the tank receiving the fuel must exist; the exception leaves the
        // block before Confirmar, so the delivery row already posted is undone too.
        if (!EditarDeposito(depo, d.deposito)) throw EDepositoNoExiste();
        const double Q = Numero(depo.Campo("CANTIDAD")), P = Numero(depo.Campo("PRECIO"));
        // On an add, PRECIO_ORI keeps the price the tank had before this load, so it is set before
        // PonerExistencias replaces PRECIO.
        if (!edicion) {
          depo.Campo("PRECIO_ORI").SetAsFloat(P);
          depo.Campo("COMBUSTIBLE").SetAsInteger(d.combustible);
        }
        PonerExistencias(depo, Q + q, PrecioMedioEntrada(Q, P, q, p, previo));
        depo->Post();
      } else {
        const double a = d.importe_moneda.value_or(0);
        const bool mismo = edicion && deposito0_ == d.deposito;
        // With the same tank and the same amount the balance would not move, so the tank's row is
        // neither locked nor written.
        if (!(mismo && a == a0_)) {
          if (edicion && !mismo && EditarDeposito(depo, deposito0_)) {
            depo.Campo("IMPORTE_MONEDA").SetAsFloat(Numero(depo.Campo("IMPORTE_MONEDA")) - a0_);
            depo->Post();
          }
          if (!EditarDeposito(depo, d.deposito)) throw EDepositoNoExiste();
          // For the same tank the old amount is taken off here in a single write: a balance of 500
          // with the delivery going from 100 to 150 gives 400 and then 550. When the tank changes,
          // the old one has already lost its 100 above and the new one just gains 150.
          const double antes = Numero(depo.Campo("IMPORTE_MONEDA")) - (mismo ? a0_ : 0.0);
          depo.Campo("IMPORTE_MONEDA").SetAsFloat(antes + a);
          depo.Campo("COMBUSTIBLE").SetAsInteger(d.combustible);
          depo->Post();
        }
      }
      uow.Confirmar();
    } catch (const EDepositoNoExiste&) {
      // By now uow has been destroyed without Confirmar. Catching the exception inside the block
      // makes the attempt end normally, so the cause is passed on through the flag and the message
      // is shown once the unit of work is over.
      sin_deposito = true;
    }
  });
  if (sin_deposito) {
    common::MostrarMensaje("Atención", kDepositoNoExiste, common::TipoMensaje::Atencion);
    return false;
  }
  if (!ok) return false;
  codigo_ = codigo;
  return true;
}

// Reverses the delivery with the amounts stored in its row now, not with those read when the
// editor opened.
bool TEdicionEntradaCombus::Eliminar() {
  return warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla entra(ctx_, calc::TBase::Principal, "EntraCombus");
    entra->SetFiltered(false);
    if (!entra->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("EntraCombus " + std::to_string(codigo_) + " no longer exists");
    }
    // These must be read before Delete, after which the cursor no longer stands on this row.
    const int deposito = Entero(entra.Campo("COD_DEPOSITO"));
    const double q = Numero(entra.Campo("CANTIDAD")), p = Numero(entra.Campo("PRECIO_FINAL"));
    const double a = Numero(entra.Campo("IMPORTE_MONEDA"));
    entra->Delete();
    if (EntrePasos) EntrePasos();
    calc::TTabla depo(ctx_, calc::TBase::Principal, "DepoCombus");
    depo->SetFiltered(false);
    // A tank that no longer exists does not stop the deletion; the delivery is removed and there
    // is no stock to correct.
    if (EditarDeposito(depo, deposito)) {
      if (por_cantidad_) {
        const double Q = Numero(depo.Campo("CANTIDAD")), P = Numero(depo.Campo("PRECIO"));
        depo.Campo("PRECIO_ORI").SetAsFloat(P);
        PonerExistencias(depo, Q - q, PrecioMedioSalida(Q, P, q, p));
      } else {
        depo.Campo("IMPORTE_MONEDA").SetAsFloat(Numero(depo.Campo("IMPORTE_MONEDA")) - a);
      }
      depo->Post();
    }
    uow.Confirmar();
  });
}

bool TEdicionEntradaCombus::Aceptar() {
  const bool hecho = warehouse::AceptarEditorHecho(
      modo_, [this] { return Eliminar(); }, [this] { return Guardar(); });
  // After a saved edit the current values become the baseline that HayCambios compares with. An
  // add keeps its original baseline.
  if (hecho && modo_ == TModoEdicion::Editar) {
    original_ = datos_;
  }
  return hecho;
}

}  // namespace fuel
