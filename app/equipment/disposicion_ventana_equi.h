// A window's sizes kept as whole numbers in a section of Config.ini (an
// absent, unreadable or negative key reads 0: the window as designed), and
// the breakdowns history's (TFormHistoAverEqui, section HistoAverEqui):
//   - FormAlto, FormAncho: the window's size; Ancho: the machines panel's
//     width; Alto: the lower panel's height (kept within 275 and 400);
//   - PcBdAux: the detail tab shown (0 to 7). The "Importes" tab (5) holds
//     the lower panel at 200 pixels (180 once its splitter is moved there)
//     and stores no height while shown.
#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

namespace equipos {

int LeerEnteroVentanaEqui(const QString& ini, const QString& seccion, const char* clave);
void GuardarEnterosVentanaEqui(const QString& ini, const QString& seccion,
                               std::initializer_list<std::pair<const char*, int>> valores);

// The size of a window kept under FormAlto / FormAncho.
struct TTamanoVentanaEqui {
  int FormAlto = 0, FormAncho = 0;
};
TTamanoVentanaEqui LeerTamanoVentanaEqui(const QString& ini, const QString& seccion);
void GuardarTamanoVentanaEqui(const QString& ini, const QString& seccion, int alto, int ancho);

inline constexpr int kPestanaImportesHistoAverEqui = 5;
inline constexpr int kAltoImportesHistoAverEqui = 200;
inline constexpr int kAltoImportesMovidoHistoAverEqui = 180;
inline constexpr int kAltoMinHistoAverEqui = 275;
inline constexpr int kAltoMaxHistoAverEqui = 400;

struct TDisposicionHistoAverEqui {
  int FormAlto = 0, FormAncho = 0, Ancho = 0, Alto = 0, PcBdAux = 0;
};

TDisposicionHistoAverEqui LeerDisposicionHistoAverEqui(const QString& ini);
// The window resized or the machines panel's splitter moved.
void GuardarTamanoHistoAverEqui(const QString& ini, const TDisposicionHistoAverEqui& d);
// The lower panel's splitter moved to `alto`: with "Importes" shown nothing
// is stored and the panel is held at 180 pixels (the height returned);
// otherwise the height within its limits is stored (0 returned: the panel
// keeps its limits).
int GuardarAltoHistoAverEqui(const QString& ini, TDisposicionHistoAverEqui& d, int alto);
// The detail tab changed (a value outside 0..7 stores 0).
void GuardarPestanaHistoAverEqui(const QString& ini, TDisposicionHistoAverEqui& d, int pestana);
// The lower panel's height for the tab shown: 200 with "Importes", else
// the stored height within its limits (none stored: the minimum).
int AltoPanelHistoAverEqui(const TDisposicionHistoAverEqui& d);

// The lower detail panel of a history window: one tab ("Importes") holds it
// at a fixed height, the others keep it within its limits.
struct TLimitesPanelEqui {
  int PestanaFija = -1, AltoFijo = 0, Minimo = 0, Maximo = 0;
};
struct TPanelEqui {
  int Minimo = 0, Alto = 0;
};
// The panel's minimum and height for tab `pestana` with `alto` remembered
// (0: none, the minimum): on the fixed tab both are its height.
TPanelEqui PanelDetalleEqui(const TLimitesPanelEqui& l, int pestana, int alto);
inline constexpr TLimitesPanelEqui kPanelHistoAverEqui{kPestanaImportesHistoAverEqui, kAltoImportesHistoAverEqui,
                                                       kAltoMinHistoAverEqui, kAltoMaxHistoAverEqui};

}  // namespace equipos
