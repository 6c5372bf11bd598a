// The service companies (EmpreServ): the outside firms that carry out the
// periodic controls of vehicles and equipment. Their list and editor run
// on the catalogue framework; the control records keep the company's name
// as a text copy (S_Empre_Serv), rewritten when the company is renamed and
// left alone when it is deleted.
//
// The editor sets RegistroAnadido or RegistroEditado after a save and no
// flag after a deletion; a failure or a No to the delete question keeps it
// open. Escape always asks.
//
// Settings (DatosLocales\Config.ini, section "EmpresaServ"): FormAlto,
// FormAncho (never below 800 x 600) and OrdenIndice, the index a click on
// the "Empresa", "Población" or "Provincia" title chose (an empty or
// unknown name: the primary order, by CODIGO).
#pragma once

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/orden_lista.h"
#include "app/vehicles/catalogos_vehi_editor.h"
#include "app/vehicles/catalogos_vehi_opciones.h"

namespace vehicles {

const catalogos::TDefinicionCatalogo& CatalogoEmpreServ();
const catalogos::TOrdenTitulos& OrdenEmpreServ();

// The list: an edited company is posted and renamed in one transaction.
class TListaEmpreServ : public TListaRenombraAlGuardar {
 public:
  TListaEmpreServ(const calc::CalcContext& ctx, engine::TEngineTable& empresas);
};

inline constexpr int kAnchoMinimoEmpreServ = 800;
inline constexpr int kAltoMinimoEmpreServ = 600;
const TClavesTamano& ClavesTamanoEmpreServ();

// The editor's Enter key: true when it runs "&Aceptar" (only while the
// button is enabled); otherwise the key goes on to the control, so the
// notes memo gets a new line.
bool IntroAcepta(const catalogos::TEditorCatalogo& editor);

}  // namespace vehicles
