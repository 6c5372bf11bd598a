// The machines' fuel history window's sizes, kept in section HistoCombusEqui
// of Config.ini beside its filter and orders:
//   - FormAlto, FormAncho: the window's size (at least 600 x 800);
//   - Ancho: the archived machines panel's width (350 to 760);
//   - IndiceCombus1..3: each sheet's order of the archived refuellings
//     (60 characters at most; empty: by date);
//   - PaginaControl: the sheet shown (0..2; another value reads 0).
// An absent or unreadable key reads 0, which the limits raise to the
// smallest window and panel.
#pragma once

#include <QString>
#include <array>

namespace equipfuel {

inline constexpr int kAltoMinHistoCombusEqui = 600;
inline constexpr int kAnchoMinHistoCombusEqui = 800;
inline constexpr int kAnchoMinEquiposHistoCombusEqui = 350;
inline constexpr int kAnchoMaxEquiposHistoCombusEqui = 760;

struct TDisposicionHistoCombusEqui {
  int FormAlto = 0, FormAncho = 0, Ancho = 0;
};

// The sizes saved, within the window's and the panel's limits.
TDisposicionHistoCombusEqui LeerDisposicionHistoCombusEqui(const QString& ini);
// The window resized.
void GuardarTamanoHistoCombusEqui(const QString& ini, int alto, int ancho);
// The machines panel's splitter moved.
void GuardarAnchoHistoCombusEqui(const QString& ini, int ancho);

// The sheets' orders (by fuel line 1..3) and the sheet shown.
struct TOrdenesHistoCombusEqui {
  std::array<QString, 3> Indice;
  int Pagina = 0;
};
TOrdenesHistoCombusEqui LeerOrdenesHistoCombusEqui(const QString& ini);
void GuardarIndiceHistoCombusEqui(const QString& ini, int linea, const QString& indice);
void GuardarPaginaHistoCombusEqui(const QString& ini, int pagina);

}  // namespace equipfuel
