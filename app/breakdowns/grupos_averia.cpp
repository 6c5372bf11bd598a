/*
 * Reads, adds and deletes the group rows of one breakdown of one owner. Filas gives the current
 * rows, and Anadir goes through them to refuse a group already there. Both changes also go into
 * the caller's edit session, under the line table name that belongs to the session's document
 * type.
 */
#include "app/breakdowns/grupos_averia.h"

#include "app/kit/documento_lineas.h"
#include "app/kit/editor_documento.h"
#include "common/mensajes.h"

namespace averias {

namespace {
const std::string kGruposRealizados = "GrupoAveriaRealizada";
}  // namespace

std::vector<TGrupoAveria> TGruposAveria::Filas() const {
  // The owner's field name is part of the SQL text, since a parameter can carry only a value;
  // campo must therefore name a field of the table.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbGrupos from " + kGruposRealizados,
                     std::string("Where Cod_Averia = :a and ") + campo + " = :d", "Order By Codigo"});
  q.Param("a").SetAsInteger(averia);
  q.Param("d").SetAsInteger(dueno);
  std::vector<TGrupoAveria> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas.push_back({calc::Entero(q.Campo("CODIGO")), calc::Entero(q.Campo("GRUPO_AVERIA")),
                     calc::Texto(q.Campo("S_GRUPO_AVERIA"))});
  }
  return filas;
}

bool TGruposAveria::Anadir(calc::TEdicionDocumento& edicion, int grupo, const QString& matricula,
                           const QDate& fecha) const {
  const auto nombre = kit::NombrePorCodigo(ctx, "GrupoAverias", "GRUPO", grupo);
  // A code with no name in the catalogue adds nothing and shows no message here.
  if (!nombre) return false;
  for (const TGrupoAveria& g : Filas()) {
    if (g.Grupo == grupo) {
      common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("El Grupo de Avería ya existe"),
                             common::TipoMensaje::Atencion);
      return false;
    }
  }
  calc::TTabla t(ctx, calc::TBase::Principal, kGruposRealizados);
  t->Append();
  t.Campo(campo).SetAsInteger(dueno);
  kit::PonerTextoCampo(t.Campo("S_MATRICULA"), matricula.left(15));
  t.Campo("GRUPO_AVERIA").SetAsInteger(grupo);
  kit::PonerTextoCampo(t.Campo("S_GRUPO_AVERIA"), nombre->left(40));
  if (fecha.isValid()) t.Campo("FECHA").SetAsFloat(calc::DiaMotor(fecha));
  t.Campo("COD_AVERIA").SetAsInteger(averia);
  t.Campo("ACCION").SetAsString("A");
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // The entry takes the CODIGO the row has after Post, so this call must stay below it.
  edicion.AnotarLinea(kit::TablaLineas(edicion.Tipo(), kGruposRealizados), calc::Entero(t.Campo("CODIGO")),
                      calc::TAccionLinea::Anadir);
  return true;
}

bool TGruposAveria::Eliminar(calc::TEdicionDocumento& edicion, int fila) const {
  if (!common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("¿Desea borrar el Grupo seleccionado?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  calc::TTabla t(ctx, calc::TBase::Principal, kGruposRealizados);
  // Locate searches by row code alone, so the breakdown and the owner are compared too; a row of
  // another document gives false and stays untouched.
  if (!t->Locate("CODIGO", fila) || calc::Entero(t.Campo("COD_AVERIA")) != averia ||
      calc::Entero(t.Campo(campo)) != dueno) {
    return false;
  }
  edicion.AnotarLinea(kit::TablaLineas(edicion.Tipo(), kGruposRealizados), fila, calc::TAccionLinea::Eliminar);
  t->Delete();
  return true;
}

}  // namespace averias
