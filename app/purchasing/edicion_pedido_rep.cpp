/*
 * Loads one PedidoRep row into an editable copy, writes it back, and deletes an order together
 * with its receptions and lines. The constructor fills datos_ and keeps original_ beside it, the
 * setters touch only datos_, and Aceptar runs either Guardar or BorrarPedidoRep. Both paths do
 * their work in a unit of work inside ConReintento, and hecho_ carries the outcome back to the
 * caller.
 */
#include "app/purchasing/edicion_pedido_rep.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/purchasing/pedido_rep.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/reintento.h"

namespace purchasing {

using calc::Entero;
using warehouse::Poner;

TEdicionPedidoRep::TEdicionPedidoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : TEdicionFicha(ctx, modo, codigo) {
  // A new order ignores whatever code the caller passed; codigo_ stays 0 until Guardar puts the
  // row's key there.
  if (modo_ == TModoEdicion::Anadir) {
    codigo_ = 0;
    datos_.fecha = ctx_.Hoy();
  } else {
    const std::optional<TPedidoRep> p = LeerPedidoRep(ctx_, codigo_);
    if (!p) throw std::runtime_error("PedidoRep " + std::to_string(codigo_) + " not found");
    datos_.fecha = p->fecha;
    datos_.referencia = p->referencia;
    datos_.denominacion = p->denominacion;
    datos_.operario = p->operario;
    datos_.s_operario = p->s_operario;
    datos_.proveedor = p->proveedor;
    datos_.s_proveedor = p->s_proveedor;
    // The notes are not taken from the TPedidoRep record, so they need their own query on the same
    // code.
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Observaciones Into Memory BdPed from PedidoRep", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(codigo_);
    q.Abrir();
    datos_.observaciones = calc::Texto(q.Campo("Observaciones"));
  }
  // Taken last, once datos_ is complete, so that both copies start equal and a later difference
  // can only be an edit.
  original_ = datos_;
}

void TEdicionPedidoRep::ElegirOperario(int codigo, const QString& nombre) {
  datos_.operario = codigo;
  // Code and name leave together: a code of 0 or less clears the name, whatever text came with it.
  datos_.s_operario = codigo > 0 ? nombre.left(40) : QString();
}

void TEdicionPedidoRep::ElegirProveedor(int codigo, const QString& nombre) {
  datos_.proveedor = codigo;
  datos_.s_proveedor = codigo > 0 ? nombre.left(40) : QString();
}

QString TEdicionPedidoRep::Titulo() const {
  return QString::fromUtf8(warehouse::TituloModo(modo_, "Añadir Pedido de Repuestos", "Editar Pedido de Repuestos", "Eliminar Pedido de Repuestos"));
}

bool TEdicionPedidoRep::PuedeAceptar() const {
  return warehouse::PuedeAceptarModo(modo_, datos_.fecha.isValid(), HayCambios());
}

void TEdicionPedidoRep::Guardar() {
  // The attempts work on a local copy, so codigo_ keeps its value until one of them is confirmed.
  int codigo = codigo_;
  hecho_ = warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla ped(ctx_, calc::TBase::Principal, "PedidoRep");
    ped->SetFiltered(false);
    if (modo_ == TModoEdicion::Anadir) {
      ped->Append();
      ped.Campo("ESTADO").SetAsString("P");
    } else {
      // Another workstation may have deleted the order since it was loaded. Throwing here leaves
      // before Confirmar.
      if (!ped->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("PedidoRep " + std::to_string(codigo_) + " no longer exists");
      }
      ped->Edit();
    }
    calc::PonerFecha(ped.Campo("FECHA_PEDIDO"), datos_.fecha);
    // Upper-casing comes before the cut because it can lengthen a text ("ß" becomes "SS"); the
    // other way round, 20 characters could become 21.
    Poner(ped.t(), "REFERENCIA", datos_.referencia.toUpper().left(20));
    Poner(ped.t(), "DENOMINACION", datos_.denominacion.toUpper().left(40));
    ped.Campo("OPERARIO").SetAsInteger(datos_.operario);
    Poner(ped.t(), "S_OPERARIO", datos_.s_operario);
    ped.Campo("PROVEEDOR").SetAsInteger(datos_.proveedor);
    Poner(ped.t(), "S_PROVEEDOR", datos_.s_proveedor);
    Poner(ped.t(), "OBSERVACIONES", datos_.observaciones);
    ped.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    ped->Post();
    // On an add the key can be read only after Post; on an edit this gives back the same code.
    codigo = Entero(ped.Campo("CODIGO"));
    if (modo_ == TModoEdicion::Anadir) {
      if (EntrePasos) EntrePasos();
      // The number is the key the row received, in the same transaction.
      ped->Edit();
      ped.Campo("NUM_PEDIDO").SetAsInteger(codigo);
      ped->Post();
    }
    uow.Confirmar();
  });
  if (hecho_) {
    codigo_ = codigo;
    original_ = datos_;
  }
}

bool TEdicionPedidoRep::Aceptar() {
  // Lowered first, because the two actions report only through hecho_ and an earlier success must
  // not be returned again.
  hecho_ = false;
  if (!warehouse::AceptarEditor(
          modo_,
          [this] {
            hecho_ = warehouse::ConReintento([this] { BorrarPedidoRep(ctx_, codigo_, EntrePasos); });
          },
          [this] { Guardar(); })) {
    return false;
  }
  return hecho_;
}

void BorrarPedidoRep(const calc::CalcContext& ctx, int codigo, const std::function<void()>& antes_del_pedido) {
  calc::TUnidadTrabajo uow(ctx);
  const std::optional<TPedidoRep> p = LeerPedidoRep(ctx, codigo);
  if (!p) throw std::runtime_error("PedidoRep " + std::to_string(codigo) + " no longer exists");
  // Every reception of the order, in stock or not, each taken back.
  std::vector<int> recepciones;
  {
    // The codes are collected before anything is undone, so the loop that takes receptions back
    // does not walk a result while changing the data behind it.
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo Into Memory BdReceRep from RecepRep", "Where Num_Pedido = :NumPed",
                       "and Cod_Pedido = :CodPed"});
    q.Param("NumPed").SetAsInteger(p->num_pedido);
    q.Param("CodPed").SetAsInteger(codigo);
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next()) recepciones.push_back(Entero(r.FieldByName("Codigo")));
  }
  for (int recepcion : recepciones) DeshacerRecepcion(ctx, recepcion);
  // Children go before their parent: receptions, then lines, then the order row. The lines are
  // matched by both number and code, as the receptions are.
  calc::TConsulta lineas(ctx, calc::TBase::Principal, {"Delete from Repuestos", "Where Pedido = :NumPedi", "and Cod_Pedido = :CodPed"});
  lineas.Param("NumPedi").SetAsInteger(p->num_pedido);
  lineas.Param("CodPed").SetAsInteger(codigo);
  lineas.Ejecutar();
  if (antes_del_pedido) antes_del_pedido();
  calc::TTabla ped(ctx, calc::TBase::Principal, "PedidoRep");
  ped->SetFiltered(false);
  if (!ped->Locate("CODIGO", codigo)) throw std::runtime_error("PedidoRep " + std::to_string(codigo) + " no longer exists");
  ped->Delete();
  // The single confirmation of the whole delete; an exception in an earlier step skips it.
  uow.Confirmar();
}

}  // namespace purchasing
