/*
 * Moves the program's parameters between the first row of TblConfig and a TConfig. Both directions
 * walk RecorrerParametros, with Leer or Escribir choosing the field access that fits the member's
 * type. Loading fills a separate TConfig and replaces the one in the program state as its last
 * step, so an error half way leaves the earlier parameters in force.
 */
#include "app/shell/cargar_configuracion.h"

#include "app/shell/campos_config.h"
#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "platform/binding/ansi_text.h"

namespace app::shell {
namespace {

// A column the table lacks gives false, 0 or an empty text, not the default the member had in
// TConfig.
void Leer(const engine::TField* f, TRefParametro destino) {
  std::visit(
      [f](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool>) *p = f != nullptr && f->AsBoolean();
        else if constexpr (std::is_same_v<T, int>) *p = f != nullptr ? f->AsInteger() : 0;
        else if constexpr (std::is_same_v<T, double>) *p = f != nullptr ? f->AsFloat() : 0.0;
        else *p = f != nullptr ? platform::binding::AnsiToQString(f->AsString()) : QString();
      },
      destino);
}

void Escribir(engine::TField* f, TRefParametro origen) {
  if (f == nullptr) return;
  std::visit(
      [f](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool>) f->SetAsBoolean(*p);
        else if constexpr (std::is_same_v<T, int>) f->SetAsInteger(*p);
        else if constexpr (std::is_same_v<T, double>) f->SetAsFloat(*p);
        else f->SetAsString(platform::binding::QStringToAnsi(*p).value_or(std::string()));
      },
      origen);
}

// Each side is checked on its own: with the 125 x 86 limit, 100 x 90 fails on its height alone.
bool TamanoLogoValido(int ancho, int alto) {
  return ancho > 0 && alto > 0 && ancho <= kAnchoFotoInforme && alto <= kAltoFotoInforme;
}

}  // namespace

void CargarConfiguracion(TBasesDatos& bases, TEstadoPrograma& estado) {
  TTablaAbierta tabla(bases.Tabla("TblConfig"));
  if (tabla->IsEmpty()) return;
  tabla->First();
  TConfig leida;
  RecorrerParametros(leida, [&](std::string_view campo, TRefParametro p) { Leer(tabla->FindField(campo), p); });
  if (!TamanoLogoValido(leida.W_Foto_Infor, leida.H_Foto_Infor)) {
    leida.W_Foto_Infor = kAnchoFotoInforme;
    leida.H_Foto_Infor = kAltoFotoInforme;
    // Without the modify right the corrected size lives in memory only, and the next load corrects
    // it again.
    if (estado.fModificar()) {
      tabla->Edit();
      tabla->FieldByName("W_FOTO_INFOR").SetAsInteger(kAnchoFotoInforme);
      tabla->FieldByName("H_FOTO_INFOR").SetAsInteger(kAltoFotoInforme);
      tabla->Post();
    }
  }
  estado.Config = leida;
}

void GuardarConfiguracion(TBasesDatos& bases, const TConfig& config) {
  TTablaAbierta tabla(bases.Tabla("TblConfig"));
  // The visitor hands out writable pointers, which a const configuration cannot give.
  TConfig copia = config;
  if (tabla->IsEmpty()) {
    tabla->Append();
  } else {
    tabla->First();
    tabla->Edit();
  }
  try {
    RecorrerParametros(copia, [&](std::string_view campo, TRefParametro p) {
      // The row keeps its stored ACTU_TABLAS, whatever value the caller's copy holds.
      if (campo != "ACTU_TABLAS") Escribir(tabla->FindField(campo), p);
    });
    tabla->Post();
  } catch (...) {
    // Ends the pending edit or append before the error goes on to the caller.
    tabla->Cancel();
    throw;
  }
}

}  // namespace app::shell
