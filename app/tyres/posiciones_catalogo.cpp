/*
 * Keeps the catalogue of tyre positions in LocaNeu: lists it in order, numbers new entries, and
 * adds, renames or deletes them. The three changes ask for the user's matching right before
 * touching the table. Adding also weighs the next order number against the wheel count of a given
 * vehicle, although the position itself is stored without any vehicle.
 */
#include "app/tyres/posiciones_catalogo.h"

#include <algorithm>

#include "app/kit/documento_lineas.h"
#include "common/mensajes.h"

namespace ruedas {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

std::vector<TPosicionNeu> ListaPosiciones(const calc::CalcContext& ctx) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Num_Orden, Localizacion Into Memory BdLocaNeu From LocaNeu", "Order By Num_Orden"});
  std::vector<TPosicionNeu> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("NUM_ORDEN")), calc::Texto(q.Campo("LOCALIZACION"))});
  }
  return filas;
}

// Goes by the highest number, not by the count, so gaps are not filled: 1, 2 and 4 give 5, and an
// empty table gives 1.
int SiguienteNumOrden(const calc::CalcContext& ctx) {
  TConsulta q(ctx, TBase::Principal, {"Select Num_Orden Into Memory BdTabla From LocaNeu"});
  int mayor = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) mayor = std::max(mayor, Entero(q.Campo("NUM_ORDEN")));
  return mayor + 1;
}

TResultadoPosicion AnadirPosicion(const calc::CalcContext& ctx, int vehiculo, const QString& nombre, int* codigo) {
  if (!kit::ConDerecho(ctx, ctx.estado->fCrear())) return TResultadoPosicion::SinDerecho;
  TResultadoPosicion resultado = TResultadoPosicion::Anadida;
  {
    // The next number is read in the same unit of work that inserts the row. Only the branch that
    // adds reaches Confirmar; the two refusals leave the block without it.
    calc::TUnidadTrabajo uow(ctx);
    const int orden = SiguienteNumOrden(ctx);
    TConsulta v(ctx, TBase::Principal, {"Select Num_Ruedas Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
    v.Param("c").SetAsInteger(vehiculo);
    v.Abrir();
    // A vehicle not found, a null wheel count and one below 1 all end in the same answer.
    if (v.q().IsEmpty() || v.Campo("NUM_RUEDAS").IsNull() || Entero(v.Campo("NUM_RUEDAS")) < 1) {
      // With 4 wheels, a next number of 4 is accepted and 5 is refused as Excede.
      resultado = TResultadoPosicion::SinRuedas;
    } else if (Entero(v.Campo("NUM_RUEDAS")) < orden) {
      resultado = TResultadoPosicion::Excede;
    } else {
      TTabla t(ctx, TBase::Principal, "LocaNeu");
      t->Append();
      // Upper case comes before the cut, since it can lengthen a text (ß becomes SS), and the 30
      // characters must hold for what is stored.
      t.Campo("LOCALIZACION").SetAsString(calc::Ansi(nombre.toUpper().left(30)));
      t.Campo("NUM_ORDEN").SetAsInteger(orden);
      t->Post();
      // The code is read after Post, from the stored row. The caller may pass null, and the target
      // is written only when the position is added.
      if (codigo) *codigo = Entero(t.Campo("CODIGO"));
      uow.Confirmar();
    }
  }
  // Told once the transaction is over.
  if (resultado == TResultadoPosicion::SinRuedas) {
    common::MostrarMensaje(QStringLiteral("Atención"),
                           QStringLiteral("Debe implementar el número de ruedas del Vehículo"),
                           common::TipoMensaje::Atencion);
  } else if (resultado == TResultadoPosicion::Excede) {
    common::MostrarMensaje(QStringLiteral("Atención"),
                           QStringLiteral("El número de ruedas del Vehículo es menor que el número de Localizaciones"),
                           common::TipoMensaje::Atencion);
  }
  return resultado;
}

bool RenombrarPosicion(const calc::CalcContext& ctx, int codigo, const QString& nombre) {
  if (!kit::ConDerecho(ctx, ctx.estado->fModificar())) return false;
  TTabla t(ctx, TBase::Principal, "LocaNeu");
  // An unknown code returns false just as a missing right does, so the caller cannot tell them
  // apart by the result.
  if (!t->Locate("CODIGO", codigo)) return false;
  t->Edit();
  t.Campo("LOCALIZACION").SetAsString(calc::Ansi(nombre.toUpper().left(30)));
  t->Post();
  return true;
}

bool EliminarPosicion(const calc::CalcContext& ctx, int codigo) {
  if (!kit::ConDerecho(ctx, ctx.estado->fEliminar())) return false;
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  TConsulta q(ctx, TBase::Principal, {"Delete from LocaNeu", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  // True only when the row was really removed; a code already gone gives false.
  return q.Ejecutar() == 1;
}

}  // namespace ruedas
