// The line lists on the pages of the equipment maintenance and breakdown
// editors (TFormHorasRepManttoEqui, TFormRepuManttoEqui,
// TFormTrabExtMttoEqui; TFormHorasRepAverEqui, TFormRepuAverEqui,
// TFormTrabExternosEqui): the kit's list windows over the editor's
// document, whose add, edit and delete open the line dialog of the kind
// (labour, the shared material-line editor, external work).
#pragma once

#include <QString>
#include <functional>

#include "app/kit/forms/form_lineas.h"

namespace equipos {

struct TListaEqui {
  const char* ventana;              // the list window's name
  const char* rotulo;               // its caption (UTF-8)
  const kit::TDescripcionLineas* desc;
  enum class TClase { ManoObra, Materiales, TrabajoExterno } clase;
  const char* dialogo;              // the line dialog's name (labour, external work)
  const char* titulo;               // its design caption (UTF-8)
  const char* miembro = nullptr;    // the material-line member (parts)
};

// The six lists: maintenance labour, parts, external work; breakdown
// labour, parts, external work.
const TListaEqui& ListaManttoEqui(int pagina);
const TListaEqui& ListaAveriaEqui(int pagina);

kit::TFormLineas* CrearListaEqui(const calc::CalcContext& ctx, kit::IDocumentoLineas& documento,
                                 const TListaEqui& lista, QString rutaIni, std::function<void()> trasDialogo,
                                 QWidget* owner);

}  // namespace equipos
