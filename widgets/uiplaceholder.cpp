// Keeps the window library non-empty until its first widgets land.
namespace kestrova {}
