/*
 * Looks a code up in its catalogue and hands back code and name as a pair, changed together or not
 * at all.
 */
#include "app/kit/eleccion_catalogo.h"

#include "app/kit/editor_documento.h"

namespace kit {

bool ElegirDeCatalogo(const calc::CalcContext& ctx, const TCatalogoCabecera& catalogo, int codigo,
                      int& elegido, QString& nombre) {
  // Zero and negative codes count as no choice and skip the query.
  if (codigo <= 0) return false;
  const auto hallado = NombrePorCodigo(ctx, catalogo.tabla, catalogo.campo, codigo);
  if (!hallado) return false;
  elegido = codigo;
  nombre = hallado->left(catalogo.largo);
  return true;
}

void ElegirOQuitar(const calc::CalcContext& ctx, const TCatalogoCabecera& catalogo, int codigo, int& elegido,
                   QString& nombre) {
  // A failed lookup leaves both outputs as they were, so the old choice has to be cleared here.
  if (ElegirDeCatalogo(ctx, catalogo, codigo, elegido, nombre)) return;
  elegido = 0;
  nombre.clear();
}

void PonerEleccion(calc::TTabla& t, const char* campo, const char* campo_texto, int codigo,
                   const QString& nombre) {
  t.Campo(campo).SetAsInteger(codigo);
  PonerTextoCampo(t.Campo(campo_texto), nombre);
}

}  // namespace kit
