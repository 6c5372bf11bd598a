/*
 * Edits material orders, their lines and the receptions of each line, with one editor class per
 * level. Each editor loads its values in the constructor, and its Aceptar passes a delete and a
 * save action to the shared AceptarEditor. The work runs inside ConReintento with a fresh unit of
 * work per attempt, so records are located again and checked against what is stored at that
 * moment. A reception and its line's CANTIDAD_R change together, as later quantity checks and the
 * order's state rest on that total. The reception editor does not update the order's state:
 * ActualizarEstadoPedidoMaterial has to be called after it.
 */
#include "app/purchasing/pedidos_material.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using calc::Entero;
using warehouse::LeerMonedaCero;

// The table and field names are joined into the SQL text and only the value is a parameter, so
// callers must pass fixed names, as the ones here do.
void BorrarDonde(const calc::CalcContext& ctx, const char* tabla, const char* campo, int valor) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Delete from ") + tabla, std::string("Where ") + campo + " = :v"});
  q.Param("v").SetAsInteger(valor);
  q.Ejecutar();
}

void FechaRecibida(engine::TDataSet& fila, const QDate& fecha) {
  calc::PonerFecha(fila.FieldByName("RECIBIDO"), fecha);
}

}  // namespace

bool PedidoRecibido(const calc::CalcContext& ctx, int pedido) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select SUM(Cantidad) as TotCantidad, SUM(Cantidad_R) as TotRecibido",
                     "Into Memory DbTabla From Materiales", "Where Num_Pedido = :CodPedido"});
  q.Param("CodPedido").SetAsInteger(pedido);
  q.Abrir();
  // An order without lines has no sums; both are read as zero, so it counts as received.
  return LeerMonedaCero(q.Campo("TotCantidad")) == LeerMonedaCero(q.Campo("TotRecibido"));
}

QString ActualizarEstadoPedidoMaterial(const calc::CalcContext& ctx, int pedido) {
  // Stays empty when the order does not exist, which is how the caller can tell that no state was
  // stored.
  QString estado;
  warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx);
    calc::TTabla ped(ctx, calc::TBase::Principal, "Pedidos");
    ped->SetFiltered(false);
    if (!ped->Locate("CODIGO", pedido)) return;
    // The sums are read inside the same unit of work that stores the state.
    estado = PedidoRecibido(ctx, pedido) ? "C" : "P";
    ped->Edit();
    ped.Campo("ESTADO").SetAsString(calc::Ansi(estado));
    ped.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    ped->Post();
    uow.Confirmar();
  });
  return estado;
}

bool PedidoMaterialAbierto(const calc::CalcContext& ctx, int pedido) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Estado Into Memory DbPed from Pedidos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(pedido);
  q.Abrir();
  // Only a stored "C" blocks the change; an order that is not found passes as open.
  if (!q.q().IsEmpty() && calc::Texto(q.Campo("Estado")) == "C") {
    common::MostrarMensaje("Atención", "El pedido está Cerrado", common::TipoMensaje::Atencion);
    return false;
  }
  return true;
}

void BorrarPedidoMaterial(const calc::CalcContext& ctx, int pedido) {
  calc::TUnidadTrabajo uow(ctx);
  // Children go before their parents: receptions, then lines, then the order. Receptions carry the
  // order number themselves, so they can be deleted without walking the lines.
  BorrarDonde(ctx, "Recepcion", "Num_Pedido", pedido);
  BorrarDonde(ctx, "Materiales", "Num_Pedido", pedido);
  BorrarDonde(ctx, "Pedidos", "Codigo", pedido);
  uow.Confirmar();
}

void BorrarMaterial(const calc::CalcContext& ctx, int linea) {
  calc::TUnidadTrabajo uow(ctx);
  // Here the receptions are found by their line's CODIGO, since the order number would also take
  // those of the other lines.
  BorrarDonde(ctx, "Recepcion", "Cod_Mat", linea);
  BorrarDonde(ctx, "Materiales", "Codigo", linea);
  uow.Confirmar();
}

TEdicionPedidoMaterial::TEdicionPedidoMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int pedido)
    : TEdicionFichaMaterial(ctx, modo, pedido) {
  // A new order has no row to read; it starts with today's date and no vehicle, so PuedeAceptar
  // stays false until one is chosen.
  if (modo_ == TModoEdicion::Anadir) {
    datos_.fecha = ctx_.Hoy();
    return;
  }
  warehouse::TFilaCodigo q(ctx_, "Pedidos", codigo_);
  datos_.vehiculo = Entero(q.Campo("MATRICULA"));
  datos_.fecha = calc::Fecha(q.Campo("FECHA"));
}

QString TEdicionPedidoMaterial::Titulo() const {
  return QString::fromUtf8(warehouse::TituloModo(modo_, "Añadir Pedido", "Editar Pedido", "Eliminar Pedido"));
}

bool TEdicionPedidoMaterial::PuedeAceptar() const {
  return modo_ == TModoEdicion::Eliminar || (datos_.vehiculo > 0 && datos_.fecha.isValid());
}

bool TEdicionPedidoMaterial::Aceptar() {
  bool hecho = false;
  if (!warehouse::AceptarEditor(
          modo_, [&] { hecho = warehouse::ConReintento([&] { BorrarPedidoMaterial(ctx_, codigo_); }); },
          [&] {
            // The new CODIGO waits in a local variable and reaches codigo_ only when the whole
            // save succeeded. Otherwise an attempt that failed after Post would leave the editor
            // holding the code of a row that was never confirmed.
            int codigo = codigo_;
            hecho = warehouse::ConReintento([&] {
              calc::TUnidadTrabajo uow(ctx_);
              calc::TConsulta v(ctx_, calc::TBase::Principal,
                                {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
              v.Param("c").SetAsInteger(datos_.vehiculo);
              v.Abrir();
              // The vehicle may have been deleted since it was chosen. Throwing here, before the
              // order is touched, avoids an order whose copied fields have no source.
              if (v.q().IsEmpty()) throw std::runtime_error("Matriculas " + std::to_string(datos_.vehiculo) + " not found");
              calc::TTabla ped(ctx_, calc::TBase::Principal, "Pedidos");
              ped->SetFiltered(false);
              if (modo_ == TModoEdicion::Anadir) {
                ped->Append();
              } else {
                if (!ped->Locate("CODIGO", codigo_)) throw std::runtime_error("Pedidos no longer exists");
                ped->Edit();
              }
              ped.Campo("FECHA").SetAsFloat(calc::DiaMotor(datos_.fecha));
              ped.Campo("MATRICULA").SetAsInteger(datos_.vehiculo);
              // The plate, brand, model and company are copies taken at this save; a later change
              // to the vehicle reaches the order only when the order is saved again.
              ped.Campo("S_MATRICULA").Assign(v.Campo("MATRICULA"));
              ped.Campo("MARCA").SetAsInteger(Entero(v.Campo("MARCA")));
              ped.Campo("MODELO").SetAsInteger(Entero(v.Campo("MODELO")));
              ped.Campo("EMPRESA").SetAsInteger(Entero(v.Campo("EMPRESA")));
              ped.Campo("S_EMPRESA").Assign(v.Campo("S_EMPRESA"));
              // This also applies to an edited order: one that was "C" goes back to "P" until
              // ActualizarEstadoPedidoMaterial runs again.
              ped.Campo("ESTADO").SetAsString("P");
              ped.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
              ped->Post();
              codigo = Entero(ped.Campo("CODIGO"));
              uow.Confirmar();
            });
            if (hecho) codigo_ = codigo;
          })) {
    return false;
  }
  return hecho;
}

TEdicionMaterial::TEdicionMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea)
    : TEdicionFichaMaterial(ctx, modo, linea), pedido_(pedido) {
  // The order number passed in matters only when adding, where it is written to the new line; an
  // edited line keeps the NUM_PEDIDO it has.
  if (modo_ == TModoEdicion::Anadir) return;
  warehouse::TFilaCodigo q(ctx_, "Materiales", codigo_);
  datos_.referencia = calc::Texto(q.Campo("REFERENCIA"));
  datos_.material = calc::Texto(q.Campo("MATERIAL"));
  datos_.notas = calc::Texto(q.Campo("NOTAS"));
  datos_.cantidad = warehouse::LeerMoneda(q.Campo("CANTIDAD"));
}

QString TEdicionMaterial::Titulo() const {
  return QString::fromUtf8(
      warehouse::TituloModo(modo_, "Añadir Material", "Editar Material", "Eliminar Material"));
}

bool TEdicionMaterial::PuedeAceptar() const {
  // The reference may be left empty; the material's name and a quantity are required.
  return modo_ == TModoEdicion::Eliminar || (!datos_.material.isEmpty() && datos_.cantidad.has_value());
}

bool TEdicionMaterial::Aceptar() {
  bool hecho = false, refusada = false;
  if (!warehouse::AceptarEditor(
          modo_, [&] { hecho = warehouse::ConReintento([&] { BorrarMaterial(ctx_, codigo_); }); },
          [&] {
            int codigo = codigo_;
            hecho = warehouse::ConReintento([&] {
              // Cleared on every attempt, so that a refusal in an earlier one does not outlive a
              // later success.
              refusada = false;
              calc::TUnidadTrabajo uow(ctx_);
              calc::TTabla mat(ctx_, calc::TBase::Principal, "Materiales");
              mat->SetFiltered(false);
              if (modo_ == TModoEdicion::Anadir) {
                mat->Append();
                mat.Campo("NUM_PEDIDO").SetAsInteger(pedido_);
              } else {
                if (!mat->Locate("CODIGO", codigo_)) throw std::runtime_error("Materiales no longer exists");
                mat->Edit();
              }
              const TCurrency q = datos_.cantidad.value_or(0);
              // The row is already in edit or append mode, so CANTIDAD_R is the stored received
              // total, or zero for a new line. With 5 received, an ordered quantity of 4 is
              // refused and 5 is accepted.
              if (q < 0 || q < LeerMonedaCero(mat.Campo("CANTIDAD_R"))) {
                refusada = true;
                // The pending edit or append is dropped before leaving, and the unit of work ends
                // unconfirmed.
                mat->Cancel();
                return;
              }
              // The reference is cut to 20 characters and the material to 40, after conversion to
              // upper case.
              mat.Campo("REFERENCIA").SetAsString(calc::Ansi(datos_.referencia.toUpper().left(20)));
              mat.Campo("MATERIAL").SetAsString(calc::Ansi(datos_.material.toUpper().left(40)));
              mat.Campo("NOTAS").SetAsString(calc::Ansi(datos_.notas));
              warehouse::EscribirMoneda(mat.Campo("CANTIDAD"), q);
              mat.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
              mat->Post();
              codigo = Entero(mat.Campo("CODIGO"));
              uow.Confirmar();
            });
            if (refusada) {
              // A refusal leaves the action by a normal return, not by an exception, so the result
              // of ConReintento alone cannot tell it from a save.
              hecho = false;
              common::MostrarMensaje("Atención", "Cantidad erronea", common::TipoMensaje::Error);
            }
            if (hecho) codigo_ = codigo;
          })) {
    return false;
  }
  return hecho;
}

TEdicionRecepcionMaterial::TEdicionRecepcionMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int linea,
                                                     int recepcion)
    : TEdicionFichaMaterial(ctx, modo, recepcion), linea_(linea) {
  if (modo_ == TModoEdicion::Anadir) return;
  warehouse::TFilaCodigo q(ctx_, "Recepcion", codigo_);
  // The reception's own line, whatever line the screen stands on.
  linea_ = Entero(q.Campo("COD_MAT"));
  datos_.fecha = calc::Fecha(q.Campo("FECHA"));
  datos_.cantidad = warehouse::LeerMoneda(q.Campo("CANTIDAD"));
}

QString TEdicionRecepcionMaterial::Titulo() const {
  return QString::fromUtf8(
      warehouse::TituloModo(modo_, "Añadir Recepcion", "Editar Recepción", "Eliminar Recepción"));
}

bool TEdicionRecepcionMaterial::PuedeAceptar() const {
  return modo_ == TModoEdicion::Eliminar || (datos_.fecha.isValid() && datos_.cantidad.has_value());
}

// Saves the reception and moves the line's received total by the difference between the new and
// the stored quantity. Both rows are posted before the single Confirmar, so neither is kept
// without the other.
void TEdicionRecepcionMaterial::Guardar() {
  bool refusada = false;
  int codigo = codigo_;
  hecho_ = warehouse::ConReintento([&] {
    refusada = false;
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla mat(ctx_, calc::TBase::Principal, "Materiales");
    mat->SetFiltered(false);
    if (!mat->Locate("CODIGO", linea_)) throw std::runtime_error("Materiales " + std::to_string(linea_) + " not found");
    calc::TTabla rece(ctx_, calc::TBase::Principal, "Recepcion");
    rece->SetFiltered(false);
    // Zero for a new reception, so the same arithmetic serves adding and editing.
    TCurrency antes = 0;
    if (modo_ == TModoEdicion::Editar) {
      if (!rece->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("Recepcion " + std::to_string(codigo_) + " no longer exists");
      }
      antes = LeerMonedaCero(rece.Campo("CANTIDAD"));
    }
    const TCurrency q = datos_.cantidad.value_or(0);
    const TCurrency resto = LeerMonedaCero(mat.Campo("CANTIDAD")) - LeerMonedaCero(mat.Campo("CANTIDAD_R"));
    // Only the increase has to fit in what is outstanding. With 10 ordered, 7 received and 3 of
    // those from this reception, resto is 3: changing it to 6 adds 3 and passes, changing it to 7
    // adds 4 and is refused.
    if (q < 0 || q - antes > resto) {
      refusada = true;
      return;
    }
    // A fully received line keeps its reception as it stands unless the
    // quantity goes down: a date changed alone is dropped.
    if (modo_ == TModoEdicion::Editar && resto == 0 && q == antes) return;
    if (modo_ == TModoEdicion::Editar) {
      rece->Edit();
    } else {
      rece->Append();
    }
    rece.Campo("COD_MAT").SetAsInteger(linea_);
    // The order number and descriptions are taken from the line again at each save, so an edited
    // reception picks up changes made to its line.
    rece.Campo("NUM_PEDIDO").Assign(mat.Campo("NUM_PEDIDO"));
    rece.Campo("REFERENCIA").Assign(mat.Campo("REFERENCIA"));
    rece.Campo("MATERIAL").Assign(mat.Campo("MATERIAL"));
    rece.Campo("FECHA").SetAsFloat(calc::DiaMotor(datos_.fecha));
    warehouse::EscribirMoneda(rece.Campo("CANTIDAD"), q);
    rece.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    rece->Post();
    codigo = Entero(rece.Campo("CODIGO"));
    if (EntrePasos) EntrePasos();
    // With the quantity unchanged, the line keeps both its total and its RECIBIDO date, even if
    // the reception's own date was edited.
    if (q != antes) {
      mat->Edit();
      FechaRecibida(mat.t(), datos_.fecha);
      // The old quantity comes out and the new one goes in: 7 received, with 3 replaced by 6,
      // gives 10.
      warehouse::EscribirMoneda(mat.Campo("CANTIDAD_R"), LeerMonedaCero(mat.Campo("CANTIDAD_R")) - antes + q);
      mat.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
      mat->Post();
    }
    uow.Confirmar();
  });
  if (refusada) {
    hecho_ = false;
    common::MostrarMensaje("Atención", "Cantidad erronea", common::TipoMensaje::Error);
    return;
  }
  if (hecho_) codigo_ = codigo;
}

void TEdicionRecepcionMaterial::Eliminar() {
  hecho_ = warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla rece(ctx_, calc::TBase::Principal, "Recepcion");
    rece->SetFiltered(false);
    if (!rece->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("Recepcion " + std::to_string(codigo_) + " no longer exists");
    }
    // Read before the delete, since the line's total is lowered by this amount afterwards.
    const TCurrency q = LeerMonedaCero(rece.Campo("CANTIDAD"));
    rece->Delete();
    if (EntrePasos) EntrePasos();
    calc::TTabla mat(ctx_, calc::TBase::Principal, "Materiales");
    mat->SetFiltered(false);
    // A missing line does not stop the deletion, unlike in Guardar, where the line is needed for
    // the quantity check. The line's RECIBIDO date is left as it was.
    if (mat->Locate("CODIGO", linea_)) {
      mat->Edit();
      warehouse::EscribirMoneda(mat.Campo("CANTIDAD_R"), LeerMonedaCero(mat.Campo("CANTIDAD_R")) - q);
      mat->Post();
    }
    uow.Confirmar();
  });
}

bool TEdicionRecepcionMaterial::Aceptar() {
  // Cleared first, so a declined question cannot return the result of an earlier call.
  hecho_ = false;
  if (!warehouse::AceptarEditor(modo_, [this] { Eliminar(); }, [this] { Guardar(); })) return false;
  return hecho_;
}

}  // namespace purchasing
